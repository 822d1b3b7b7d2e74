// What game code sees of the pointer and keys, frame by frame, when a script drives them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace bonk {
namespace {

// The three pointer questions as answered in one frame. The defaulted comparison lets a test
// compare a whole run of frames as one vector.
struct PointerFrame {
  bool down = false;
  bool held = false;
  bool up = false;
  friend bool operator==(const PointerFrame&, const PointerFrame&) = default;
};

// Argument-dependent lookup lets GoogleTest find this operator, so a mismatch prints the flags by
// name.
std::ostream& operator<<(std::ostream& out, const PointerFrame& f) {
  return out << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

// Reads input from its frame hook, as the player's touch handling does.
class PointerWatcher : public Component {
 public:
  std::vector<PointerFrame> frames;
  std::vector<glm::vec2> positions;
  void OnFrame() override {
    // Both vectors grow by one entry per frame, so they share an index. The first tick is frame 1,
    // which puts frame n at index n - 1.
    frames.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()});
    positions.push_back(Input::PointerPosition());
  }
};

class KeyWatcher : public Component {
 public:
  std::vector<int> sDowns;
  std::vector<bool> spaceHeld;
  void OnFrame() override {
    sDowns.push_back(Input::GetKeyDown(Key::S) ? 1 : 0);
    spaceHeld.push_back(Input::GetKey(Key::Space));
  }
};

// A world driven by a scripted source. Events are scheduled by absolute frame number before the
// ticks that deliver them.
class InputFrameTest : public ::testing::Test {
 protected:
  InputFrameTest() : script(world.GetSystem<InputSystem>().UseSource<ScriptedInput>()) {
    world.SetRethrowHookErrors(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Tick(1.0f / 60.0f);
    }
  }
  // The world must stay declared ahead of the script reference: members are initialised in
  // declaration order, and the reference is obtained from the world's input system.
  World world;
  ScriptedInput& script;
};

constexpr PointerFrame kIdle{false, false, false};
// The pointer already counts as held in the frame it goes down, and no longer counts as held in
// the frame it comes up.
constexpr PointerFrame kDown{true, true, false};
constexpr PointerFrame kHeld{false, true, false};
constexpr PointerFrame kUp{false, false, true};

// Down at frame 3 and up at frame 6 leave frames 4 and 5 as plain held frames, then idle again
// from frame 7.
TEST_F(InputFrameTest, DownAndUpLastExactlyOneFrameWithHeldBetween) {
  auto& watcher = world.CreateObject("Watcher").AddComponent<PointerWatcher>();
  script.PointerDownAt(3, {100, 200});
  script.PointerUpAt(6, {120, 260});
  Run(8);
  EXPECT_EQ(watcher.frames,
            (std::vector<PointerFrame>{kIdle, kIdle, kDown, kHeld, kHeld, kUp, kIdle, kIdle}));
}

// Down and up never share a frame, so the release scheduled for frame 3 is seen in frame 4. That
// pushes the second tap back as well: its press shows in frame 5 and its release in frame 6.
TEST_F(InputFrameTest, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
  auto& watcher = world.CreateObject("Watcher").AddComponent<PointerWatcher>();
  script.PointerDownAt(3, {10, 10});
  script.PointerUpAt(3, {10, 10});
  // A second quick tap in the frame that takes the first release must wait one more frame.
  script.PointerDownAt(4, {30, 30});
  script.PointerUpAt(4, {30, 30});
  Run(8);
  EXPECT_EQ(watcher.frames,
            (std::vector<PointerFrame>{kIdle, kIdle, kDown, kUp, kDown, kUp, kIdle, kIdle}));
  // Index 4 is frame 5, where the delayed second press arrives together with its own position.
  EXPECT_EQ(watcher.positions[4], glm::vec2(30, 30));
}

TEST_F(InputFrameTest, MovesUpdateThePositionWhileHeld) {
  auto& watcher = world.CreateObject("Watcher").AddComponent<PointerWatcher>();
  // The drag presses at frame 2, releases at frame 5 and moves in equal steps between them. Three
  // steps over (300, 600) give (100, 200) per frame, and the release frame already reports the end
  // point.
  script.DragAt(2, 5, {0, 0}, {300, 600});
  Run(5);
  EXPECT_EQ(watcher.positions,
            (std::vector<glm::vec2>{{0, 0}, {0, 0}, {100, 200}, {200, 400}, {300, 600}}));
  EXPECT_EQ(watcher.frames, (std::vector<PointerFrame>{kIdle, kDown, kHeld, kHeld, kUp}));
}

// An up with no press before it leaves frame 2 idle. The second down at frame 4 finds the pointer
// already pressed, so that frame reads as held and not as a new press.
TEST_F(InputFrameTest, RepeatedDownsAndStrayUpsAreNotNewPresses) {
  auto& watcher = world.CreateObject("Watcher").AddComponent<PointerWatcher>();
  script.PointerUpAt(2, {0, 0});
  script.PointerDownAt(3, {0, 0});
  script.PointerDownAt(4, {0, 0});
  Run(4);
  EXPECT_EQ(watcher.frames, (std::vector<PointerFrame>{kIdle, kIdle, kDown, kHeld}));
}

// S is pressed and released by one call and reports down in frame 2 only. Space stays held through
// frames 3 and 4, unaffected by the repeat, and reads false in frame 5, where its release arrives.
TEST_F(InputFrameTest, KeyDownIsOneFrameAndHeldLastsUntilRelease) {
  auto& watcher = world.CreateObject("Watcher").AddComponent<KeyWatcher>();
  script.KeyPressAt(2, Key::S);
  script.KeyDownAt(3, Key::Space);
  script.KeyDownAt(4, Key::Space);  // key repeat
  script.KeyUpAt(5, Key::Space);
  Run(6);
  EXPECT_EQ(watcher.sDowns, (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(watcher.spaceHeld, (std::vector<bool>{false, false, true, true, false, false}));
}

TEST_F(InputFrameTest, LateAndPushedEventsArriveWithTheNextTick) {
  Run(3);
  // Frame 1 has already passed, so the event waits as pending and is delivered by the fourth tick
  // instead of being dropped.
  script.PointerDownAt(1, {5, 5});
  EXPECT_EQ(script.PendingCount(), 1u);
  Run(1);
  EXPECT_TRUE(Input::GetPointerDown());
  // A pushed event names no frame and comes with the next tick. By then the pointer press is one
  // frame old: no longer down, but still held.
  script.Push(InputEvent::KeyDown(Key::Escape));
  Run(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(script.PendingCount(), 0u);
}

// Input is read through static calls, so a press could outlive the world that delivered it.
// Destroying the world has to clear it.
TEST_F(InputFrameTest, NothingStaysPressedWhenTheWorldGoesAway) {
  {
    World other;
    other.GetSystem<InputSystem>().UseSource<ScriptedInput>().PointerDownAt(1, {1, 1});
    other.Tick(0.016f);
    // Without this check the two expectations after the scope would also pass if the press had
    // never arrived.
    ASSERT_TRUE(Input::GetPointer());
  }
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_FALSE(Input::GetPointerDown());
}

}  // namespace
}  // namespace bonk
