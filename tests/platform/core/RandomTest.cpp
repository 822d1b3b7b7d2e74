// The seedable generators: ranges, ends and repeatability.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "platform/core/Random.h"

namespace bonk {
namespace {

// Draws long runs from fixed seeds, so the statistical checks do not vary from run to run. The
// ranges are drawn from RandomGenerator objects with their own state, while the unit shapes and
// the repeat test use the shared state behind Random, which InitState resets. An integer range
// that is empty or reversed returns its first argument, as (5, 1) giving 5.
TEST(RandomTest, IntegerRangeExcludesItsUpperEndAndHitsEveryValue) {
  RandomGenerator generator(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = generator.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(generator.Range(4, 4), 4);
  EXPECT_EQ(generator.Range(5, 1), 5);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  RandomGenerator generator(11);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float value = generator.Range(2.0f, 4.0f);
    ASSERT_GE(value, 2.0f);
    ASSERT_LE(value, 4.0f);
    // Each end gets its own draws; in 200000 of them, the chance of missing a band of width 0.0001
    // is about e to the minus 20.
    lowest = std::min(lowest, generator.Value());
    highest = std::max(highest, generator.Value());
  }
  EXPECT_LT(lowest, 1e-4f);
  EXPECT_GT(highest, 1.0f - 1e-4f);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  const int a = Random::Range(0, 1000000);
  const float b = Random::Range(0.0f, 1.0f);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
  RandomGenerator other(43);
  EXPECT_NE(other.NextUInt(), RandomGenerator(42).NextUInt());
}

TEST(RandomTest, UnitShapes) {
  Random::InitState(1);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f);
    EXPECT_LE(glm::length(Random::InsideUnitCircle()), 1.0f);
    EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace bonk
