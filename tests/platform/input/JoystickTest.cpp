// The on-screen joystick: a floating drag, direct axes, arrow keys, and its callback.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {
namespace {

// One callback as the listener received it, stamped with the frame so that tests can check when it
// came as well as what it said.
struct Call {
  float x = 0.0f;
  float y = 0.0f;
  TouchPhase phase = TouchPhase::Began;
  long frame = 0;
};

class AxesListener : public Component {
 public:
  std::vector<Call> calls;
  void OnAxes(float x, float y, TouchPhase phase) {
    calls.push_back({x, y, phase, world().FrameCount()});
  }
  // Has the same signature as OnAxes, so it can be registered in its place to test a failing
  // listener.
  void Throw(float, float, TouchPhase) { throw std::runtime_error("listener broke"); }
};

class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest()
      : script(world.GetSystem<InputSystem>().UseSource<ScriptedInput>()),
        joystick(world.CreateObject("Joystick").AddComponent<Joystick>()),
        listener(world.CreateObject("Player").AddComponent<AxesListener>()) {
    // With a radius of 100, an offset divided by 100 is the axis value: 50 units to the right read
    // as 0.5.
    joystick.radius = 100.0f;
    joystick.Register(&listener, &AxesListener::OnAxes);
  }
  // Takes an absolute frame number, not a count, so RunTo(3) followed by RunTo(8) runs five more
  // ticks. It does nothing if the frame has already been reached.
  void RunTo(long frame) {
    while (world.FrameCount() < frame) {
      world.Tick(1.0f / 60.0f);
    }
  }
  // The order of these members matters: the script, joystick and listener references are all
  // obtained from the world during construction.
  World world;
  ScriptedInput& script;
  Joystick& joystick;
  AxesListener& listener;
};

void ExpectCall(const Call& call, float x, float y, TouchPhase phase, long frame) {
  EXPECT_NEAR(call.x, x, 1e-5f) << "frame " << call.frame;
  EXPECT_NEAR(call.y, y, 1e-5f) << "frame " << call.frame;
  EXPECT_EQ(call.phase, phase) << "frame " << call.frame;
  EXPECT_EQ(call.frame, frame);
}

// One call comes per frame from press to release, six in all for frames 2 to 7. A frame in which
// the finger rests reports Stationary with the axes unchanged, and the release reports Ended with
// both axes at zero.
TEST_F(JoystickTest, DragFromWhereTheFingerWentDownMovesTheAxesAndCallsBack) {
  const glm::vec2 origin(500, 800);
  script.PointerDownAt(2, origin);
  script.PointerMoveAt(3, origin + glm::vec2(50, 0));
  script.PointerMoveAt(4, origin + glm::vec2(0, -300));  // past the radius: clamped
  // The offset (300, 300) is longer than the radius, so it is cut to length 1 with its direction
  // kept: each axis reads the square root of 0.5, about 0.707.
  script.PointerMoveAt(5, origin + glm::vec2(300, 300));
  script.PointerUpAt(7, origin + glm::vec2(300, 300));

  // Stopping at frame 3 allows the live axes and the origin to be read in the middle of the drag.
  RunTo(3);
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(joystick.Vertical(), 0.0f);
  EXPECT_EQ(joystick.DragOrigin(), origin);
  RunTo(8);

  const float diagonal = std::sqrt(0.5f);
  ASSERT_EQ(listener.calls.size(), 6u);
  ExpectCall(listener.calls[0], 0, 0, TouchPhase::Began, 2);
  ExpectCall(listener.calls[1], 0.5f, 0, TouchPhase::Moved, 3);
  ExpectCall(listener.calls[2], 0, -1, TouchPhase::Moved, 4);
  ExpectCall(listener.calls[3], diagonal, diagonal, TouchPhase::Moved, 5);
  ExpectCall(listener.calls[4], diagonal, diagonal, TouchPhase::Stationary, 6);
  ExpectCall(listener.calls[5], 0, 0, TouchPhase::Ended, 7);
  EXPECT_FALSE(joystick.InUse());
  EXPECT_EQ(joystick.Axes(), glm::vec2(0.0f));
}

// Both events land in frame 2. If the origin were taken from the frame's final position, the
// offset would be zero instead of 50 / 100 = 0.5.
TEST_F(JoystickTest, OriginIsTheDownPointEvenWhenTheFingerMovesInTheSameFrame) {
  script.PointerDownAt(2, {100, 100});
  script.PointerMoveAt(2, {150, 100});
  RunTo(2);
  EXPECT_EQ(joystick.DragOrigin(), glm::vec2(100, 100));
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.5f);
}

TEST_F(JoystickTest, UnregisteredOrDestroyedListenersHearNothing) {
  auto& other = world.CreateObject("Other").AddComponent<AxesListener>();
  joystick.Register(&other, &AxesListener::OnAxes);
  joystick.Unregister(&listener, &AxesListener::OnAxes);
  script.DragAt(2, 4, {0, 0}, {100, 0});
  RunTo(2);
  // The listener's object is destroyed in the middle of the drag, while its registration is still
  // in place. The remaining frames must run without calling it.
  world.DestroyImmediate(other.gameObject());
  RunTo(5);
  EXPECT_TRUE(listener.calls.empty());
  // The one left is the registration of the destroyed listener, which still counts although it is
  // no longer called. The fixture's listener was unregistered.
  EXPECT_EQ(joystick.ListenerCount(), 1u);
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.0f);
}

TEST_F(JoystickTest, DirectAxesOverrideTheDragUntilReleased) {
  script.PointerDownAt(2, {0, 0});
  script.PointerMoveAt(3, {-100, 0});
  // Direct axes are also limited to length 1: (3, 4) has length 5 and becomes (0.6, 0.8).
  script.AxesAt(3, {3, 4});
  script.ReleaseAxesAt(5);
  RunTo(3);
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.6f);
  EXPECT_FLOAT_EQ(joystick.Vertical(), 0.8f);
  RunTo(5);
  // The finger is still down at -100, so releasing the direct axes brings the drag's value back
  // instead of zero.
  EXPECT_FLOAT_EQ(joystick.Horizontal(), -1.0f);
  EXPECT_FLOAT_EQ(joystick.Vertical(), 0.0f);
}

TEST_F(JoystickTest, ArrowKeysSteerWithoutAFingerAndWasdOnlyWhenAskedFor) {
  struct Case {
    std::vector<Key> keys;
    bool wasd;
    glm::vec2 expected;
  };
  const float d = std::sqrt(0.5f);
  // Opposite keys cancel, and two keys at right angles are scaled to length 1, so a diagonal is no
  // faster than a straight push. W has no effect until wasdKeys is set.
  const std::vector<Case> cases = {
      {{Key::Right}, false, {1, 0}},
      {{Key::Up, Key::Left}, false, {-d, d}},
      {{Key::Left, Key::Right}, false, {0, 0}},
      {{Key::W}, false, {0, 0}},
      {{Key::W, Key::D}, true, {d, d}},
      {{Key::S}, true, {0, -1}},
  };
  // Each case takes two frames, one with its keys down and one with them released, so that no key
  // carries over. The first case presses at frame 1 and releases at frame 2, and the next starts
  // at frame 3.
  long frame = world.FrameCount() + 1;
  for (const Case& c : cases) {
    joystick.wasdKeys = c.wasd;
    for (Key key : c.keys) {
      script.KeyDownAt(frame, key);
    }
    RunTo(frame);
    // Because c refers to the vector's own element, the pointer difference is the index of the
    // case.
    EXPECT_NEAR(joystick.Horizontal(), c.expected.x, 1e-5f) << "case " << &c - cases.data();
    EXPECT_NEAR(joystick.Vertical(), c.expected.y, 1e-5f) << "case " << &c - cases.data();
    for (Key key : c.keys) {
      script.KeyUpAt(frame + 1, key);
    }
    frame += 2;
    RunTo(frame - 1);
    EXPECT_EQ(joystick.Axes(), glm::vec2(0.0f));
  }
}

// Disabling takes the joystick out of the lookup and enabling puts it back, so a caller must
// expect null for a stick that exists but is disabled.
TEST_F(JoystickTest, FoundByControlNameOnlyWhileEnabled) {
  EXPECT_EQ(Joystick::Find("Joystick"), &joystick);
  EXPECT_EQ(Joystick::Find("Other"), nullptr);
  joystick.SetEnabled(false);
  EXPECT_EQ(Joystick::Find("Joystick"), nullptr);
  joystick.SetEnabled(true);
  EXPECT_EQ(Joystick::Find("Joystick"), &joystick);
}

TEST_F(JoystickTest, HidingTheStickMidDragEndsTheDragForListeners) {
  script.PointerDownAt(2, {0, 0});
  script.PointerMoveAt(3, {100, 0});
  RunTo(3);
  // Ended is sent from within this call, before another tick runs. It follows Began and Moved as
  // the third call, with the axes at zero, and the finger that is still down causes no more calls.
  joystick.gameObject().SetActive(false);
  ASSERT_EQ(listener.calls.size(), 3u);
  EXPECT_EQ(listener.calls.back().phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(listener.calls.back().x, 0.0f);
  RunTo(5);
  EXPECT_EQ(listener.calls.size(), 3u);
}

TEST_F(JoystickTest, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
  auto& faulty = world.CreateObject("Faulty").AddComponent<AxesListener>();
  joystick.Unregister(&listener, &AxesListener::OnAxes);
  joystick.Register(&faulty, &AxesListener::Throw);
  script.PointerDownAt(2, {0, 0});
  script.PointerMoveAt(3, {100, 0});
  RunTo(3);
  // The listener throws twice, for Began in frame 2 and Moved in frame 3. Each exception is
  // counted, and the axes still reach 1.
  EXPECT_EQ(world.HookErrorCount(), 2);
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 1.0f);
}

TEST(InputComponentsTest, SceneFilesCanCreateTheJoystick) {
  ComponentRegistry registry;
  RegisterInputComponents(registry);
  // The cast gives null both when the name is unknown and when another type is created, so the one
  // check covers both.
  EXPECT_NE(dynamic_cast<Joystick*>(registry.Create("Joystick").get()), nullptr);
}

}  // namespace
}  // namespace bonk
