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
