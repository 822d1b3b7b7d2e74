// The world passes over components whose type keeps an empty hook; everything that has the
// hook must still hear it, in the same order as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentHooks.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

std::vector<std::string> journal;

class Quiet : public Component {
 public:
  void OnFirstFrame() override { journal.push_back("quiet.first"); }
};

class Ticker : public Component {
 public:
  explicit Ticker(std::string name = "t") : label(std::move(name)) {}
  void OnFrame() override { journal.push_back(label + ".frame"); }
  std::string label;
};

// Gets its frame hook from its base.
class LateTicker : public Ticker {
 public:
  LateTicker() : Ticker("late") {}
};

class HiddenStepper : public Component {
 private:
  void OnPhysicsStep() override { journal.push_back("hidden.physics"); }
};

class Toucher : public Component {
 public:
  void OnTriggerStay(Collider&) override {}
  void OnCollisionEnter(const Collision&) override {}
};

constexpr std::uint8_t Bits(Hook hook) {
  return static_cast<std::uint8_t>(hook);
}

TEST(HookBitsTest, FoundFromTheTypeItself) {
  static_assert(HookBitsOf<Quiet>() == 0);
  static_assert(HookBitsOf<Ticker>() == Bits(Hook::Frame));
  static_assert(HookBitsOf<LateTicker>() == Bits(Hook::Frame));
  // A hook the type hides cannot be looked at from here, so it counts as present.
  static_assert((HookBitsOf<HiddenStepper>() & Bits(Hook::PhysicsStep)) != 0);
  static_assert(HookBitsOf<Toucher>() == (Bits(Hook::TriggerStay) | Bits(Hook::CollisionEnter)));
  EXPECT_FALSE(MakeComponent<Quiet>()->HasHook(Hook::Frame));
  EXPECT_TRUE(MakeComponent<Ticker>()->HasHook(Hook::Frame));
  // Made without MakeComponent: nothing is known, so nothing is skipped.
  EXPECT_TRUE(std::make_unique<Quiet>()->HasHook(Hook::Frame));
}

class HookSkipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    world.SetRethrowHookErrors(true);
  }
  World world;
};

TEST_F(HookSkipTest, OnlySkippedComponentsMissTheirEmptyHooks) {
  GameObject& quiet = world.CreateObject("Quiet");
  quiet.AddComponent<Quiet>();
  GameObject& mixed = world.CreateObject("Mixed");
  mixed.AddComponent<Quiet>();
  mixed.AddComponent<Ticker>("mixed");
  world.CreateObject("Late").AddComponent<LateTicker>();
  world.CreateObject("Hidden").AddComponent<HiddenStepper>();
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden.physics", "mixed.frame", "late.frame"}));
}

// A component made elsewhere joins an object whose own components have no frame hook.
TEST_F(HookSkipTest, ComponentAddedToAQuietObjectIsHeard) {
  GameObject& object = world.CreateObject("Object");
  object.AddComponent<Quiet>();
  world.Tick(0.02f);
  object.AddComponent(std::make_unique<Ticker>("added"));
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"added.frame"}));
}

// Losing the only ticking component and gaining another after compaction.
TEST_F(HookSkipTest, HooksAreRecountedWhenComponentsGoAndCome) {
  GameObject& object = world.CreateObject("Object");
  Ticker& first = object.AddComponent<Ticker>("first");
  object.AddComponent<Quiet>();
  world.Tick(0.02f);
  world.Destroy(first);
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_TRUE(journal.empty());

  object.AddComponent<Ticker>("second");
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"second.frame"}));
}

// Objects removed before a later object: the hook bits move with the objects they belong to.
TEST_F(HookSkipTest, RemovedObjectsDoNotShiftHooksOntoOthers) {
  GameObject& gone = world.CreateObject("Gone");
  gone.AddComponent<Ticker>("gone");
  world.CreateObject("Quiet").AddComponent<Quiet>();
  world.CreateObject("Kept").AddComponent<Ticker>("kept");
  world.Tick(0.02f);
  world.Destroy(gone);
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept.frame"}));
}

// Slots closed up on one object: each component's hook bits move with it.
TEST_F(HookSkipTest, ClosedUpSlotsKeepTheirOwnHooks) {
  GameObject& object = world.CreateObject("Object");
  Ticker& gone = object.AddComponent<Ticker>("gone");
  object.AddComponent<Quiet>();
  object.AddComponent<Ticker>("kept");
  object.AddComponent<HiddenStepper>();
  world.Tick(0.02f);
  world.Destroy(gone);
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden.physics", "kept.frame"}));
}

// Adds a ticker to another object during its own frame hook, once.
class Grafter : public Component {
 public:
  Ref<GameObject> target;
  void OnFrame() override {
    journal.push_back("grafter.frame");
    if (GameObject* object = target.Get()) {
      target = {};
      object->AddComponent<Ticker>("grafted");
    }
  }
};

// An object that gains the hook in the middle of a walk joins it in its own place: neither the
// object being visited nor any other is heard twice, and none is missed.
TEST_F(HookSkipTest, ObjectGainingTheHookMidWalkKeepsTheWalkInOrder) {
  struct Case {
    const char* name;
    int targetIndex;  // among Before, Grafter, After
  };
  for (const Case& c : {Case{"earlier", 0}, Case{"later", 2}}) {
    SCOPED_TRACE(c.name);
    World fresh;
    fresh.SetRethrowHookErrors(true);
    GameObject& before = fresh.CreateObject("Before");
    before.AddComponent<Quiet>();
    GameObject& grafterObject = fresh.CreateObject("Grafter");
    Grafter& grafter = grafterObject.AddComponent<Grafter>();
    GameObject& after = fresh.CreateObject("After");
    after.AddComponent<Quiet>();
    after.AddComponent<Ticker>("after");
    GameObject* targets[] = {&before, &grafterObject, &after};
    fresh.Tick(0.02f);
    grafter.target = Ref<GameObject>(*targets[c.targetIndex]);
    journal.clear();
    fresh.Tick(0.02f);
    // The grafted ticker has not had its first frame yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"grafter.frame", "after.frame"}));
    journal.clear();
    fresh.Tick(0.02f);
    const std::vector<std::string> expected =
        c.targetIndex == 0
            ? std::vector<std::string>{"grafted.frame", "grafter.frame", "after.frame"}
            : std::vector<std::string>{"grafter.frame", "after.frame", "grafted.frame"};
    EXPECT_EQ(journal, expected);
  }
}

// The physics walk keeps its own list: an object with only a step hook is stepped, and
// gaining a frame hook later does not make it stepped twice or framed twice.
TEST_F(HookSkipTest, StepAndFrameListsAreKeptApart) {
  GameObject& object = world.CreateObject("Object");
  object.AddComponent<HiddenStepper>();
  world.CreateObject("Ticking").AddComponent<Ticker>("ticking");
  world.Tick(0.02f);
  object.AddComponent<Ticker>("late");
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden.physics", "late.frame", "ticking.frame"}));
}

// A dropped batch took a ticker back from an older object and freed its own objects: the
// objects left, and those made after, are walked as if the batch had never been.
TEST_F(HookSkipTest, DroppedBatchLeavesTheWalksAsTheyWere) {
  GameObject& older = world.CreateObject("Older");
  older.AddComponent<Quiet>();
  world.CreateObject("Kept").AddComponent<Ticker>("kept");
  {
    World::Batch batch(world);
    older.AddComponent<Ticker>("undone");
    world.CreateObject("Half").AddComponent<Ticker>("half");
  }
  world.CreateObject("Later").AddComponent<Ticker>("later");
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept.frame", "later.frame"}));
}

// Objects go in the middle of a walk, before and after the one being visited; the walk
// carries on through the rest, and after compaction every remaining ticker is heard once.
TEST_F(HookSkipTest, ObjectsDestroyedMidWalkLeaveTheRestInOrder) {
  class Remover : public Component {
   public:
    std::vector<Ref<GameObject>> victims;
    void OnFrame() override {
      journal.push_back("remover.frame");
      for (const Ref<GameObject>& victim : victims) {
        if (victim) {
          world().DestroyImmediate(*victim);
        }
      }
      victims.clear();
    }
  };
  GameObject& first = world.CreateObject("First");
  first.AddComponent<Ticker>("first");
  Remover& remover = world.CreateObject("Remover").AddComponent<Remover>();
  GameObject& second = world.CreateObject("Second");
  second.AddComponent<Ticker>("second");
  world.CreateObject("Third").AddComponent<Ticker>("third");
  world.Tick(0.02f);
  remover.victims = {Ref<GameObject>(first), Ref<GameObject>(second)};
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.frame", "remover.frame", "third.frame"}));
  world.CreateObject("Fourth").AddComponent<Ticker>("fourth");
  world.Tick(0.02f);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"remover.frame", "third.frame", "fourth.frame"}));
}

// Shows or hides objects from its frame hook, once.
class Switcher : public Component {
 public:
  std::vector<std::pair<Ref<GameObject>, bool>> changes;
  void OnFrame() override {
    journal.push_back("switcher.frame");
    for (const auto& [object, active] : changes) {
      if (object) {
        object->SetActive(active);
      }
    }
    changes.clear();
  }
};

// Objects shown or hidden during the walk, before or after the one being visited or the
// visited one itself: those not passed yet are heard only if shown, none twice, and the walk
// goes on in order.
TEST_F(HookSkipTest, ObjectsShownOrHiddenMidWalkKeepTheWalkInOrder) {
  struct Case {
    const char* name;
    // Indices among First, Switcher, Last, with the active flag each gets.
    std::vector<std::pair<int, bool>> changes;
    std::vector<std::pair<int, bool>> hiddenBefore;
    std::vector<std::string> heard;
    std::vector<std::string> heardNext;
  };
  const Case cases[] = {
      {"HideLater",
       {{2, false}},
       {},
       {"first.frame", "switcher.frame"},
       {"first.frame", "switcher.frame"}},
      {"HideEarlier",
       {{0, false}},
       {},
       {"first.frame", "switcher.frame", "last.frame"},
       {"switcher.frame", "last.frame"}},
      {"HideItself",
       {{1, false}},
       {},
       {"first.frame", "switcher.frame", "last.frame"},
       {"first.frame", "last.frame"}},
      {"ShowLater",
       {{2, true}},
       {{2, false}},
       {"first.frame", "switcher.frame", "last.frame"},
       {"first.frame", "switcher.frame", "last.frame"}},
      {"ShowEarlier",
       {{0, true}},
       {{0, false}},
       {"switcher.frame", "last.frame"},
       {"first.frame", "switcher.frame", "last.frame"}},
      {"HideAndShowEarlier",
       {{0, false}, {0, true}, {2, false}, {2, true}},
       {},
       {"first.frame", "switcher.frame", "last.frame"},
       {"first.frame", "switcher.frame", "last.frame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World fresh;
    fresh.SetRethrowHookErrors(true);
    GameObject& first = fresh.CreateObject("First");
    first.AddComponent<Ticker>("first");
    GameObject& switcherObject = fresh.CreateObject("Switcher");
    Switcher& switcher = switcherObject.AddComponent<Switcher>();
    GameObject& last = fresh.CreateObject("Last");
    last.AddComponent<Quiet>();
    last.AddComponent<Ticker>("last");
    GameObject* objects[] = {&first, &switcherObject, &last};
    // Every ticker has had its first frame before anything is hidden.
    fresh.Tick(0.02f);
    for (const auto& [index, active] : c.hiddenBefore) {
      objects[index]->SetActive(active);
    }
    fresh.Tick(0.02f);
    for (const auto& [index, active] : c.changes) {
      switcher.changes.emplace_back(Ref<GameObject>(*objects[index]), active);
    }
    journal.clear();
    fresh.Tick(0.02f);
    EXPECT_EQ(journal, c.heard);
    journal.clear();
    fresh.Tick(0.02f);
    EXPECT_EQ(journal, c.heardNext);
  }
}

// A crowd of tickers, each on its own object, named t0, t1, ... in creation order.
std::vector<GameObject*> MakeTickers(World& world, int count) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    GameObject& object = world.CreateObject("T" + std::to_string(i));
    object.AddComponent<Ticker>("t" + std::to_string(i));
    objects.push_back(&object);
  }
  return objects;
}

std::vector<std::string> FramesOf(const std::vector<int>& indices) {
  std::vector<std::string> frames;
  for (const int i : indices) {
    frames.push_back("t" + std::to_string(i) + ".frame");
  }
  return frames;
}

// Most of a crowd hidden, then some shown again: those whose place was kept and those put
// back among the rest are heard in creation order, once each.
TEST_F(HookSkipTest, CrowdMostlyHiddenThenPartlyShownStaysInOrder) {
  struct Case {
    const char* name;
    std::vector<int> hidden;
    std::vector<int> shownAgain;
    std::vector<int> heard;
  };
  const Case cases[] = {
      {"FewHiddenOneBack", {2, 5}, {5}, {0, 1, 3, 4, 5, 6, 7, 8, 9}},
      {"MostHiddenMiddleBack", {0, 1, 2, 3, 4, 5, 6, 8}, {4}, {4, 7, 9}},
      {"MostHiddenSeveralBack", {1, 2, 3, 4, 5, 6, 7, 8}, {7, 2, 5}, {0, 2, 5, 7, 9}},
      {"AllHiddenAllBack",
       {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
       {3, 0, 9, 1, 2, 4, 8, 5, 6, 7},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"HiddenTwiceBackOnce", {3, 4, 5, 6, 7, 8, 3, 4}, {6, 6}, {0, 1, 2, 6, 9}},
  };
  // Shown again in the same frame or after a frame without them.
  for (int run = 0; run < 2 * static_cast<int>(std::size(cases)); ++run) {
    const Case& c = cases[run / 2];
    const bool frameBetween = run % 2 == 0;
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(frameBetween ? "a frame between" : "same frame");
    World fresh;
    fresh.SetRethrowHookErrors(true);
    const std::vector<GameObject*> crowd = MakeTickers(fresh, 10);
    fresh.Tick(0.02f);
    for (const int i : c.hidden) {
      crowd[static_cast<std::size_t>(i)]->SetActive(false);
    }
    if (frameBetween) {
      fresh.Tick(0.02f);
    }
    for (const int i : c.shownAgain) {
      crowd[static_cast<std::size_t>(i)]->SetActive(true);
    }
    journal.clear();
    fresh.Tick(0.02f);
    EXPECT_EQ(journal, FramesOf(c.heard));
    // A newcomer comes last, after everything shown again.
    fresh.CreateObject("New").AddComponent<Ticker>("new");
    fresh.Tick(0.02f);
    journal.clear();
    fresh.Tick(0.02f);
    std::vector<std::string> withNewcomer = FramesOf(c.heard);
    withNewcomer.push_back("new.frame");
    EXPECT_EQ(journal, withNewcomer);
  }
}

// Most of the crowd is hidden from a frame hook in the middle of the walk, and some shown
// again at once: the walk neither repeats nor skips anyone still shown past its place.
TEST_F(HookSkipTest, CrowdHiddenAndShownMidWalkKeepsTheWalkInOrder) {
  std::vector<GameObject*> crowd = MakeTickers(world, 4);
  GameObject& switcherObject = world.CreateObject("Switcher");
  Switcher& switcher = switcherObject.AddComponent<Switcher>();
  for (GameObject* object : MakeTickers(world, 4)) {
    crowd.push_back(object);
  }
  // Names after the switcher go on from t0: t0..t3 before it, t0..t3 again after it.
  for (std::size_t i = 4; i < crowd.size(); ++i) {
    crowd[i]->SetName("Late" + std::to_string(i));
  }
  world.Tick(0.02f);
  for (GameObject* object : crowd) {
    switcher.changes.emplace_back(Ref<GameObject>(*object), false);
  }
  switcher.changes.emplace_back(Ref<GameObject>(*crowd[1]), true);
  switcher.changes.emplace_back(Ref<GameObject>(*crowd[6]), true);
  switcher.changes.emplace_back(Ref<GameObject>(*crowd[5]), true);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"t0.frame", "t1.frame", "t2.frame", "t3.frame",
                                               "switcher.frame", "t1.frame", "t2.frame"}));
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"t1.frame", "switcher.frame", "t1.frame", "t2.frame"}));
}

// Hidden objects then destroyed: the walk's lists close up with the objects, and what is left
// or shown later is heard in order.
TEST_F(HookSkipTest, HiddenCrowdDestroyedLeavesTheRestInOrder) {
  const std::vector<GameObject*> crowd = MakeTickers(world, 8);
  world.Tick(0.02f);
  for (const int i : {0, 1, 2, 4, 5, 6}) {
    crowd[static_cast<std::size_t>(i)]->SetActive(false);
  }
  world.Tick(0.02f);
  for (const int i : {1, 5}) {
    world.Destroy(*crowd[static_cast<std::size_t>(i)]);
  }
  world.Tick(0.02f);
  crowd[4]->SetActive(true);
  crowd[0]->SetActive(true);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, FramesOf({0, 3, 4, 7}));
}

// A hidden parent takes its children off the walks; shown again, they come back in creation
// order, among the others.
TEST_F(HookSkipTest, ChildrenOfAHiddenParentLeaveAndComeBackInOrder) {
  GameObject& parent = world.CreateObject("Parent");
  parent.AddComponent<Ticker>("parent");
  world.CreateObject("Between").AddComponent<Ticker>("between");
  world.CreateObject("Child", &parent.transform()).AddComponent<Ticker>("child");
  world.Tick(0.02f);
  parent.SetActive(false);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"between.frame"}));
  parent.SetActive(true);
  journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.frame", "between.frame", "child.frame"}));
}

}  // namespace
}  // namespace bonk
