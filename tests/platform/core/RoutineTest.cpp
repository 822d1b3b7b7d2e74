// Frame routines and delayed calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

// Blinker offers two coroutines and one plain method, and they leave traces: text with the frame
// number in steps, or a count behind a pointer. StartRoutine runs a routine up to its first
// co_await; after that, progress comes from World::Tick, which also runs the calls queued by
// Invoke. The tests therefore drive time by hand with chosen tick lengths, then compare the
// traces. Routines end when their object is hidden or destroyed, while delayed calls outlast
// hiding but not destruction.
class Blinker : public Component {
 public:
  std::vector<std::string> steps;
  RoutineHandle handle;

  Routine WaitThenMark(float seconds) {
    steps.push_back("start");
    co_await WaitSeconds(seconds);
    steps.push_back("after " + std::to_string(Time::frameCount));
    co_await EndOfFrame();
    steps.push_back("end of " + std::to_string(Time::frameCount));
  }

  // Counts before it waits, so the counter stands at 1 right after the start and gains one per
  // frame. It never finishes by itself and writes through the pointer, so the counter must stay
  // alive while the world is ticked with the routine running.
  Routine CountFrames(int* counter) {
    for (;;) {
      ++*counter;
      co_await EndOfFrame();
    }
  }

  void Mark() { steps.push_back("invoked at " + std::to_string(Time::frameCount)); }
};

// Destroys its target at once from a delayed call.
class Smasher : public Component {
 public:
  GameObject* target = nullptr;
  void Smash() { world().DestroyImmediate(*target); }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { world.SetRethrowHookErrors(true); }
  World world;
  GameObject& object = world.CreateObject("Blinker");
  Blinker& blinker = object.AddComponent<Blinker>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndSecondsWaitResumesOnTheDueFrame) {
  world.Tick(0.1f);  // frame 1
  blinker.handle = blinker.StartRoutine(blinker.WaitThenMark(0.25f));
  EXPECT_EQ(blinker.steps, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(blinker.IsRoutineRunning(blinker.handle));
  world.Tick(0.1f);  // frame 2, 0.1 s waited
  world.Tick(0.1f);  // frame 3, 0.2 s
  EXPECT_EQ(blinker.steps.size(), 1u);
  world.Tick(0.1f);  // frame 4, 0.3 s: due, then the end-of-frame wait ends in the same frame
  EXPECT_EQ(blinker.steps, (std::vector<std::string>{"start", "after 4", "end of 4"}));
  EXPECT_FALSE(blinker.IsRoutineRunning(blinker.handle));
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
  world.Tick(0.1f);
  // The wait of zero is not skipped within frame 1; frame 2 ends both it and the end-of-frame
  // wait.
  blinker.StartRoutine(blinker.WaitThenMark(0.0f));
  world.Tick(0.1f);
  EXPECT_EQ(blinker.steps, (std::vector<std::string>{"start", "after 2", "end of 2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesOncePerFrame) {
  int counter = 0;
  blinker.StartRoutine(blinker.CountFrames(&counter));
  EXPECT_EQ(counter, 1);
  for (int i = 0; i < 5; ++i) {
    world.Tick(0.016f);
  }
  EXPECT_EQ(counter, 6);
}

TEST_F(RoutineTest, StopEndsTheRoutine) {
  int counter = 0;
  const RoutineHandle handle = blinker.StartRoutine(blinker.CountFrames(&counter));
  world.Tick(0.016f);
  blinker.StopRoutine(handle);
  EXPECT_FALSE(blinker.IsRoutineRunning(handle));
  world.Tick(0.016f);
  world.Tick(0.016f);
  EXPECT_EQ(counter, 2);
}

TEST_F(RoutineTest, HidingTheObjectEndsItsRoutinesButDisablingTheComponentDoesNot) {
  int counter = 0;
  const RoutineHandle handle = blinker.StartRoutine(blinker.CountFrames(&counter));
  blinker.SetEnabled(false);
  world.Tick(0.016f);
  EXPECT_EQ(counter, 2);
  EXPECT_TRUE(blinker.IsRoutineRunning(handle));

  object.SetActive(false);
  EXPECT_FALSE(blinker.IsRoutineRunning(handle));
  object.SetActive(true);
  world.Tick(0.016f);
  // Showing the object again does not revive the routine: the count stays at 2.
  EXPECT_EQ(counter, 2);
}

// Routines that finished or were stopped before must not hide one still running from the hiding.
TEST_F(RoutineTest, HidingEndsTheRoutineLeftAfterOthersEnded) {
  int counter = 0;
  const RoutineHandle stopped = blinker.StartRoutine(blinker.CountFrames(&counter));
  blinker.StopRoutine(stopped);
  blinker.StopRoutine(stopped);
  blinker.StartRoutine(blinker.WaitThenMark(0.0f));
  world.Tick(0.1f);
  world.Tick(0.1f);
  ASSERT_EQ(blinker.steps.size(), 3u);  // the waiting routine is done
  // A counter of its own keeps the new routine's steps apart from those of the stopped one; it
  // reads 1 from the start and must not move after the hiding.
  int kept = 0;
  const RoutineHandle running = blinker.StartRoutine(blinker.CountFrames(&kept));
  object.SetActive(false);
  EXPECT_FALSE(blinker.IsRoutineRunning(running));
  object.SetActive(true);
  world.Tick(0.1f);
  EXPECT_EQ(kept, 1);
}
// Among many routines on many objects, stopping or hiding some by their handles leaves exactly
// the others running, before and after the finished ones are cleared away.
TEST_F(RoutineTest, StoppingSomeOfManyLeavesExactlyTheOthers) {
  constexpr int kCount = 12;
  std::vector<Blinker*> owners;
  std::vector<RoutineHandle> handles;
  // Sized in full before an address is taken, because the routines keep pointers to the elements
  // and a growing vector could move them.
  std::vector<int> counters(kCount, 0);
  for (int i = 0; i < kCount; ++i) {
    GameObject& owner = world.CreateObject("Owner" + std::to_string(i));
    owners.push_back(&owner.AddComponent<Blinker>());
    handles.push_back(owners.back()->StartRoutine(
        owners.back()->CountFrames(&counters[static_cast<std::size_t>(i)])));
  }
  world.Tick(0.016f);
  owners[3]->StopRoutine(handles[3]);
  owners[0]->gameObject().SetActive(false);
  owners[11]->StopRoutine(handles[11]);
  world.Tick(0.016f);
  // The stopped ones are gone now; stopping again or stopping others still finds the right one.
  owners[3]->StopRoutine(handles[3]);
  owners[7]->StopRoutine(handles[7]);
  owners[5]->gameObject().SetActive(false);
  world.Tick(0.016f);
  const std::vector<int> stopped = {0, 3, 5, 7, 11};
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const bool isStopped = std::find(stopped.begin(), stopped.end(), i) != stopped.end();
    // The fixture's blinker asks about handles of other owners, so a handle is looked up across
    // the world and not per component.
    EXPECT_EQ(blinker.IsRoutineRunning(handles[static_cast<std::size_t>(i)]), !isStopped);
  }
  EXPECT_EQ(world.RunningRoutineCount(), kCount - stopped.size());
  // A counter is 1 at the start and gains 1 per tick while its routine runs. Those ended after the
  // first tick (0, 3, 11) stop at 2, those ended after the second (5, 7) at 3, and the rest reach
  // 4.
  EXPECT_EQ(counters, (std::vector<int>{2, 4, 4, 2, 4, 3, 4, 3, 4, 4, 4, 2}));
  // A handle that was never given out names nothing.
  EXPECT_FALSE(blinker.IsRoutineRunning(RoutineHandle{handles.back().id + 100}));
}
TEST_F(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
  object.SetActive(false);
  int counter = 0;
  // Calling CountFrames just builds the routine; as StartRoutine refuses it, not even the first
  // count happens, and the handle tests false.
  const RoutineHandle handle = blinker.StartRoutine(blinker.CountFrames(&counter));
  EXPECT_FALSE(handle);
  EXPECT_EQ(counter, 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  int counter = 0;
  blinker.StartRoutine(blinker.CountFrames(&counter));
  world.Destroy(object);
  world.Tick(0.016f);
  EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsDelay) {
  world.Tick(0.1f);  // frame 1, t = 0.1
  blinker.Invoke(&Blinker::Mark, 0.25f);
  EXPECT_TRUE(blinker.IsInvoking());
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_TRUE(blinker.steps.empty());
  world.Tick(0.1f);  // t = 0.4 >= 0.35
  world.Tick(0.1f);
  EXPECT_EQ(blinker.steps, (std::vector<std::string>{"invoked at 4"}));
  EXPECT_FALSE(blinker.IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsRunInDueOrder) {
  blinker.Invoke(&Blinker::Mark, 0.3f);
  object.AddComponent<Blinker>();
  // The two components share an object, and the one added later comes second in the result, so
  // index 1 is the new one.
  Blinker& second = *object.GetComponentsInChildren<Blinker>()[1];
  second.Invoke(&Blinker::Mark, 0.1f);
  // Reaches 0.1 s, enough for the call queued last but not for the 0.3 s one queued first.
  world.Tick(0.1f);
  EXPECT_EQ(second.steps.size(), 1u);
  EXPECT_TRUE(blinker.steps.empty());
}

TEST_F(RoutineTest, CancelledOrDestroyedDelayedCallNeverRuns) {
  blinker.Invoke(&Blinker::Mark, 0.1f);
  blinker.CancelInvoke(&Blinker::Mark);
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_TRUE(blinker.steps.empty());

  GameObject& other = world.CreateObject("Other");
  Blinker& doomed = other.AddComponent<Blinker>();
  doomed.Invoke(&Blinker::Mark, 0.1f);
  world.DestroyImmediate(other);
  world.Tick(0.1f);  // would crash or run on a dead component if not cancelled
  EXPECT_EQ(world.Objects().size(), 1u);
}

TEST_F(RoutineTest, DelayedCallThatDestroysAtOnceLeavesTheOtherCallsInPlace) {
  Smasher& smasher = world.CreateObject("Smasher").AddComponent<Smasher>();
  smasher.target = &world.CreateObject("Crate");
  smasher.Invoke(&Smasher::Smash, 0.05f);
  Blinker& dueNow = world.CreateObject("DueNow").AddComponent<Blinker>();
  dueNow.Invoke(&Blinker::Mark, 0.06f);
  blinker.Invoke(&Blinker::Mark, 0.5f);
  // All three calls are pending as this tick begins; those at 0.05 and 0.06 s fall due within it
  // and the one at 0.5 s does not. Smash destroys the crate while the due calls are being worked
  // through, and the one after it must still run.
  world.Tick(0.1f);
  EXPECT_EQ(world.Find("Crate"), nullptr);
  EXPECT_EQ(dueNow.steps, (std::vector<std::string>{"invoked at 1"}));
  EXPECT_TRUE(blinker.steps.empty());
  EXPECT_TRUE(blinker.IsInvoking());
}

TEST_F(RoutineTest, DelayedCallRunsOnAHiddenObject) {
  blinker.Invoke(&Blinker::Mark, 0.05f);
  object.SetActive(false);
  world.Tick(0.1f);
  EXPECT_EQ(blinker.steps.size(), 1u);
}

}  // namespace
}  // namespace bonk
