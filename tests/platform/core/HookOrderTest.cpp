// The order in which the world calls hooks, as game code relies on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

// Checks hook order by having components append "label.hook" strings to this one shared list,
// which the tests compare whole, so a missing, extra or misplaced call fails. Objects are built
// directly or inside a batch, then the world is ticked by hand, usually by 0.02 s, one physics
// step. Many tests clear the list after setup so that only the hooks of the step under test
// remain. Small helper components spawn, destroy or throw from inside a hook to change the world
// while it is walking its objects.
std::vector<std::string> journal;

// Writes one entry for each hook it overrides and does nothing else. The label tells several
// recorders apart in the shared list.
class Recorder : public Component {
 public:
  explicit Recorder(std::string name = "r") : label(std::move(name)) {}
  std::string label;
  void OnCreate() override { journal.push_back(label + ".create"); }
  void OnEnable() override { journal.push_back(label + ".enable"); }
  void OnDisable() override { journal.push_back(label + ".disable"); }
  void OnFirstFrame() override { journal.push_back(label + ".first"); }
  void OnFrame() override { journal.push_back(label + ".frame"); }
  void OnPhysicsStep() override { journal.push_back(label + ".physics"); }
  void OnDestroy() override { journal.push_back(label + ".destroy"); }
};

Recorder& AddRecorder(GameObject& object, std::string label) {
  return object.AddComponent<Recorder>(std::move(label));
}

class HookOrderTest : public ::testing::Test {
 protected:
  // The journal outlives each fixture, so entries from an earlier test must go first. Rethrowing
  // makes an exception inside a hook fail the test instead of only being counted.
  void SetUp() override {
    journal.clear();
    world.SetRethrowHookErrors(true);
  }
  World world;
};

TEST_F(HookOrderTest, CreationEnableFirstFrameThenFrameAndPhysicsInOrder) {
  GameObject& object = world.CreateObject("A");
  AddRecorder(object, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));

  journal.clear();
  world.Tick(0.02f);
  // The physics step comes before the first frame, so a fresh component skips it.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.first", "a.frame"}));

  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.physics", "a.frame"}));
}

TEST_F(HookOrderTest, BatchDefersHooksUntilEverythingExists) {
  {
    World::Batch batch(world);
    GameObject& first = world.CreateObject("First");
    AddRecorder(first, "first");
    GameObject& second = world.CreateObject("Second", &first.transform());
    AddRecorder(second, "second");
    EXPECT_TRUE(journal.empty());
    // Wakes the components in creation order, each one created and enabled before the next:
    // second.create comes after first.enable, not straight after first.create.
    batch.Commit();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"first.create", "first.enable", "second.create",
                                               "second.enable"}));
}

TEST_F(HookOrderTest, DroppedBatchLeavesNothingAndRunsNoHook) {
  {
    // The scope ends without Commit, and that alone drops the batch, taking back both the object
    // and its component.
    World::Batch batch(world);
    AddRecorder(world.CreateObject("Half"), "half");
  }
  EXPECT_TRUE(world.Objects().empty());
  EXPECT_TRUE(journal.empty());
}

TEST_F(HookOrderTest, DroppedBatchUndoesEverythingItDidToOlderObjects) {
  GameObject& older = world.CreateObject("Older");
  GameObject& olderChild = world.CreateObject("OlderChild");
  {
    World::Batch batch(world);
    GameObject& child = world.CreateObject("Child");
    GameObject& laterParent = world.CreateObject("LaterParent");
    // A batch object under a later batch object, and an older object under a batch object.
    child.transform().SetParent(&laterParent.transform());
    // The older object now hangs two levels deep under objects that are about to vanish. It has to
    // be detached rather than destroyed with them, which is why two objects and a null parent are
    // expected below.
    olderChild.transform().SetParent(&child.transform());
    AddRecorder(older, "older");
  }
  EXPECT_EQ(world.Objects().size(), 2u);
  EXPECT_EQ(olderChild.transform().Parent(), nullptr);
  EXPECT_TRUE(olderChild.ActiveInHierarchy());
  EXPECT_EQ(older.GetComponent<Recorder>(), nullptr);
  // A recorder still listed for waking or walking would show itself in this frame.
  world.Tick(0.02f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(HookOrderTest, ComponentAddedToAnOlderObjectInABatchWakesOnCommit) {
  GameObject& older = world.CreateObject("Older");
  {
    World::Batch batch(world);
    AddRecorder(older, "late");
    EXPECT_TRUE(journal.empty());
    batch.Commit();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.enable"}));
}

TEST_F(HookOrderTest, InactiveObjectRunsNoHookUntilShown) {
  GameObject& parent = world.CreateObject("Parent");
  parent.SetActive(false);
  GameObject& child = world.CreateObject("Child", &parent.transform());
  AddRecorder(child, "child");
  world.Tick(0.02f);
  EXPECT_TRUE(journal.empty());

  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"child.create", "child.enable"}));
  journal.clear();
  // Hidden again before any tick, so the first-frame hook is still owed. That is why the next
  // showing gives enable and then first, but no second create.
  parent.SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"child.disable"}));
  journal.clear();
  parent.SetActive(true);
  world.Tick(0.02f);
  // Created once; the first frame comes after the first showing that reaches a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"child.enable", "child.first", "child.frame"}));
}

TEST_F(HookOrderTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  GameObject& object = world.CreateObject("A");
  {
    // The batch holds back the hooks long enough to disable the component. Added outside a batch,
    // it would be enabled before SetEnabled(false) could be called.
    World::Batch batch(world);
    Recorder& recorder = AddRecorder(object, "a");
    recorder.SetEnabled(false);
    batch.Commit();
  }
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create"}));
}

class Spawner : public Component {
 public:
  void OnFrame() override {
    // Without this guard every frame would create another object and the journal of the second
    // tick would hold more than one label.
    if (spawned) {
      return;
    }
    spawned = true;
    AddRecorder(world().CreateObject("Spawned"), "spawned");
  }
  bool spawned = false;
};

TEST_F(HookOrderTest, ObjectCreatedDuringFrameStartsNextFrame) {
  world.CreateObject("Spawner").AddComponent<Spawner>();
  world.Tick(0.01f);  // the spawner's first frame, then its frame spawns
  EXPECT_EQ(journal, (std::vector<std::string>{"spawned.create", "spawned.enable"}));
  journal.clear();
  // The two short ticks may add up to one physics step here, but the spawned component has not had
  // its first frame yet and so records no physics entry.
  world.Tick(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"spawned.first", "spawned.frame"}));
}

class SelfDestroyer : public Component {
 public:
  void OnFrame() override {
    ++frames;
    world().Destroy(gameObject());
    // Still here until the end of the frame.
    stillThere = static_cast<bool>(self);
  }
  void OnFirstFrame() override { self = Ref<GameObject>(gameObject()); }
  Ref<GameObject> self;
  int frames = 0;
  bool stillThere = false;
};

TEST_F(HookOrderTest, DestroyDuringFrameWaitsForTheEndOfTheFrame) {
  GameObject& object = world.CreateObject("Doomed");
  AddRecorder(object, "doomed");
  SelfDestroyer& destroyer = object.AddComponent<SelfDestroyer>();
  GameObject& child = world.CreateObject("Child", &object.transform());
  AddRecorder(child, "child");
  // The plain references above dangle once the tick has destroyed the objects; only these Refs can
  // be asked afterwards whether their targets still exist.
  const Ref<GameObject> ref(object);
  const Ref<SelfDestroyer> destroyerRef(destroyer);
  journal.clear();

  // All first-frame hooks run before any frame hook, so child.first precedes doomed.frame. The
  // child still gets its frame because its parent's destruction is only queued.
  world.Tick(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(destroyerRef);
  // The recorder's frame ran before the destroyer asked, the child's after it; then the
  // subtree was torn down, every disable hook before any destroy hook.
  EXPECT_EQ(journal, (std::vector<std::string>{"doomed.first", "child.first", "doomed.frame",
                                               "child.frame", "doomed.disable", "child.disable",
                                               "doomed.destroy", "child.destroy"}));
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(HookOrderTest, DestroyImmediateDuringWalkIsSafe) {
  class Killer : public Component {
   public:
    Ref<GameObject> victim;
    void OnFrame() override {
      // Once the victim is gone the Ref turns false, so the second tick does not destroy it again.
      if (victim) {
        world().DestroyImmediate(*victim);
      }
    }
  };
  GameObject& killerObject = world.CreateObject("Killer");
  Killer& killer = killerObject.AddComponent<Killer>();
  // Created after the killer and so walked after it: the killer's frame hook removes the victim
  // before its own frame hook is reached.
  GameObject& victim = world.CreateObject("Victim");
  AddRecorder(victim, "victim");
  killer.victim = Ref<GameObject>(victim);
  journal.clear();
  world.Tick(0.02f);
  world.Tick(0.02f);
  // The victim's first frame ran in tick 1 before it was destroyed; nothing after.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"victim.first", "victim.disable", "victim.destroy"}));
  EXPECT_EQ(world.Objects().size(), 1u);
}

TEST_F(HookOrderTest, DestroyComponentKeepsTheObject) {
  GameObject& object = world.CreateObject("A");
  Recorder& recorder = AddRecorder(object, "a");
  world.Tick(0.02f);
  journal.clear();
  // Asked for between ticks, the destroy is still carried out only at the end of the next frame,
  // so the component gets one more physics step and frame first.
  world.Destroy(recorder);
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.physics", "a.frame", "a.disable", "a.destroy"}));
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.Objects().size(), 1u);
}

TEST_F(HookOrderTest, SceneReloadHappensAtTheEndOfTheFrame) {
  int loads = 0;
  world.SetSceneLoader([&](World& w, int index) {
    ++loads;
    AddRecorder(w.CreateObject("Scene" + std::to_string(index)), "new");
  });
  AddRecorder(world.CreateObject("Old"), "old");
  world.Tick(0.02f);
  journal.clear();
  // Only records the request; the loader runs inside the next tick, after the old objects have had
  // their last frame and been destroyed. The new objects are created and enabled there, but their
  // first frame waits for the following tick.
  world.LoadScene(3);
  EXPECT_EQ(loads, 0);
  world.Tick(0.02f);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(world.ActiveSceneIndex(), 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"old.physics", "old.frame", "old.disable",
                                               "old.destroy", "new.create", "new.enable"}));
  ASSERT_NE(world.Find("/Scene3"), nullptr);
  EXPECT_EQ(world.Find("/Old"), nullptr);
}

TEST_F(HookOrderTest, PhysicsStepsFollowTheFixedRateAndSeeTheStepTime) {
  class StepCounter : public Component {
   public:
    int steps = 0;
    float seenDelta = 0.0f;
    void OnPhysicsStep() override {
      ++steps;
      seenDelta = Time::deltaTime;
    }
  };
  StepCounter& counter = world.CreateObject("A").AddComponent<StepCounter>();
  // A component takes no physics step before its first frame. A tick of zero length gets that over
  // without using up any of the second measured below.
  world.Tick(0.0f);  // start
  for (int i = 0; i < 60; ++i) {
    world.Tick(1.0f / 60.0f);
  }
  // One second of frames is 50 steps of 0.02 s.
  EXPECT_NEAR(counter.steps, 50, 1);
  EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
  // The step length is in place only while physics hooks run; afterwards the frame's own length is
  // back.
  EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60.0f);
}

TEST_F(HookOrderTest, LongFrameIsClampedToFivePhysicsSteps) {
  class StepCounter : public Component {
   public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  StepCounter& counter = world.CreateObject("A").AddComponent<StepCounter>();
  world.Tick(0.0f);
  // Unclamped, 3 s would be 3 / 0.02 = 150 steps. The frame time itself is cut, so deltaTime shows
  // the limit too and the rest of the time is not made up.
  world.Tick(3.0f);
  EXPECT_EQ(counter.steps, 5);
  EXPECT_FLOAT_EQ(Time::deltaTime, World::kMaxFrameTime);
}

TEST_F(HookOrderTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   public:
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  // Undoes the fixture's setting, since here the world must catch the exception itself and count
  // it.
  world.SetRethrowHookErrors(false);
  world.CreateObject("Bad").AddComponent<Thrower>();
  // Created after the thrower, so its frame hook comes later in the same walk and shows that the
  // walk went on past the exception.
  AddRecorder(world.CreateObject("Good"), "good");
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(world.HookErrorCount(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"good.first", "good.frame"}));
}

}  // namespace
}  // namespace bonk
