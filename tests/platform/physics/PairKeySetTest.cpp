// The pair set must say "new" exactly once per pair between resets, whatever the keys and
// however often it is reset and regrown: trigger reports are grouped by what it says.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/physics/PairKeySet.h"

namespace bonk {
namespace {

using Key = PairKeySet::Key;

TEST(PairKeySetTest, EachPairIsNewOnceUntilTheNextReset) {
  PairKeySet set;
  set.Reset(4);
  const Key a{1, 2};
  const Key swapped{2, 1};
  const Key nearA{1, 3};
  EXPECT_TRUE(set.Insert(a));
  EXPECT_FALSE(set.Insert(a));
  // Keys that share one half are still other pairs.
  EXPECT_TRUE(set.Insert(swapped));
  EXPECT_TRUE(set.Insert(nearA));
  EXPECT_FALSE(set.Insert(nearA));
  set.Reset(4);
  EXPECT_TRUE(set.Insert(a));
  EXPECT_TRUE(set.Insert(nearA));
}

// Handle-like keys (slot in the high half, generation in the low one), many repeats, and
// passes of every size, growing and shrinking: the answers match a plain set's.
TEST(PairKeySetTest, AgreesWithAPlainSetOverManyPasses) {
  std::mt19937 random(7);
  PairKeySet set;
  for (const std::size_t count : {0u, 1u, 3u, 40u, 5u, 700u, 2000u, 17u, 2000u}) {
    SCOPED_TRACE(count);
    std::uniform_int_distribution<std::uint64_t> slot(0, count / 3 + 1);
    std::uniform_int_distribution<std::uint64_t> generation(1, 3);
    std::vector<Key> keys;
    for (std::size_t i = 0; i < count; ++i) {
      keys.emplace_back(slot(random) << 32 | generation(random),
                        slot(random) << 32 | generation(random));
    }
    set.Reset(keys.size());
    std::set<Key> seen;
    for (const Key& key : keys) {
      EXPECT_EQ(set.Insert(key), seen.insert(key).second);
    }
  }
}

}  // namespace
}  // namespace bonk
