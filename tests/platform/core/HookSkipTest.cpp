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

}  // namespace
}  // namespace bonk
