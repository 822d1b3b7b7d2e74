// Showing and hiding, shuffling in place and listing collections in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "util/Extension.h"
#include "util/LogCapture.h"

namespace bonk {
namespace {

enum class Tier { Regular, Epic };

constexpr std::array<std::string_view, 2> kTierNames = {"Regular", "Epic"};
// The argument's value is unused; its type picks this overload. A name's index must equal its
// enumerator's value, so Epic, with value 1, comes second.
std::span<const std::string_view> EnumNames(Tier) {
  return kTierNames;
}

// Counts its enable and disable hooks, to see what showing and hiding reach.
class HookCounter : public Component {
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

class ExtensionTest : public ::testing::Test {
 protected:
  // Lets an exception thrown in a component hook reach the test instead of going unnoticed.
  ExtensionTest() { world.SetRethrowHookErrors(true); }
  World world;
};

TEST_F(ExtensionTest, OpenAndCloseOfAComponentToggleItsObject) {
  GameObject& panel = world.CreateObject("Panel");
  // Adding the component to an active object already runs OnEnable once, which is why the count
  // after one Close and one Open is 2 enables but 1 disable.
  HookCounter& counter = panel.AddComponent<HookCounter>();
  const Ref<HookCounter> ref(counter);

  // Close gets a Ref and Open a plain reference, so both ways of passing a component are covered.
  Extension::Close(ref);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(counter.disables, 1);

  Extension::Open(counter);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(counter.enables, 2);
}

TEST_F(ExtensionTest, OpenAndCloseOfAnObjectToggleIt) {
  GameObject& screen = world.CreateObject("Screen");
  // Here the target is passed once as a pointer and once as a Ref.
  Extension::Close(&screen);
  EXPECT_FALSE(screen.ActiveSelf());
  Extension::Open(Ref<GameObject>(screen));
  EXPECT_TRUE(screen.ActiveSelf());
}

TEST_F(ExtensionTest, MissingOrDestroyedTargetsAreIgnored) {
  GameObject& doomed = world.CreateObject("Doomed");
  // Both references are taken while the object lives, so after DestroyImmediate they point to
  // something destroyed. That is a different case from a reference that was never set.
  const Ref<GameObject> objectRef(doomed);
  const Ref<HookCounter> componentRef(doomed.AddComponent<HookCounter>());
  world.DestroyImmediate(doomed);

  EXPECT_NO_THROW(Extension::Close(objectRef));
  EXPECT_NO_THROW(Extension::Open(objectRef));
  EXPECT_NO_THROW(Extension::Close(componentRef));
  EXPECT_NO_THROW(Extension::Open(static_cast<GameObject*>(nullptr)));
  EXPECT_NO_THROW(Extension::Close(Ref<GameObject>()));
}

TEST_F(ExtensionTest, AnEmptyComponentReferenceIsABrokenSceneReference) {
  // A component reference that was never set throws, while the empty Ref<GameObject> in the test
  // above is ignored.
  EXPECT_THROW(Extension::Open(Ref<HookCounter>()), std::invalid_argument);
  EXPECT_THROW(Extension::Close(Ref<HookCounter>()), std::invalid_argument);
}

TEST(ShuffleTest, ShortArraysStayAsTheyAre) {
  std::vector<int> empty;
  Extension::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {7};
  Extension::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

// Three elements have 3! = 6 orders. With 600 shuffles an even shuffle gives about 100 of each,
// and the fixed seed makes the outcome the same on each run. The set drops repeats, so its size is
// the number of different orders reached.
TEST(ShuffleTest, ThreeElementsReachAllSixOrders) {
  Random::InitState(9);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> values = {1, 2, 3};
    Extension::Shuffle(values);
    orders.insert(values);
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST(ShuffleTest, KeepsTheElementsAndRepeatsWithTheSameSeed) {
  // The list is already sorted, so sorting the shuffled copy must give it back exactly; a lost or
  // doubled element would show as a difference.
  const std::vector<std::string> original = {"a", "b", "c", "d", "e", "f", "g"};
  Random::InitState(21);
  std::vector<std::string> first = original;
  Extension::Shuffle(first);
  // Seeding again rewinds the shared generator, so the second shuffle draws the same numbers as
  // the first.
  Random::InitState(21);
  std::vector<std::string> second = original;
  Extension::Shuffle(second);

  EXPECT_EQ(first, second);
  std::vector<std::string> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, original);
}

TEST(DebugDisplayTest, ListsEachElementWithItsIndex) {
  test::LogCapture log;
  Extension::DebugDisplay(std::vector<std::string>{"hammer", "axe"});
  Extension::DebugDisplay(std::list<Tier>{Tier::Epic});
  // One call makes one log entry, with a line break after each element, and enumerators appear by
  // name.
  ASSERT_EQ(log.Lines(LogLevel::Info),
            (std::vector<std::string>{"0 => hammer\n1 => axe\n", "0 => Epic\n"}));
}

TEST(DebugDisplayTest, AnEmptyCollectionSaysSo) {
  test::LogCapture log;
  Extension::DebugDisplay(std::list<int>{});
  Extension::DebugDisplay(std::vector<float>{});
  // The parentheses choose the constructor that repeats a value: two equal entries, one for each
  // call.
  EXPECT_EQ(log.Lines(LogLevel::Info),
            (std::vector<std::string>(2, "<color=red>Nothing to Display</color>")));
}

}  // namespace
}  // namespace bonk
