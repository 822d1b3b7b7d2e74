// The indexed pair cache must leave Bullet's pair list exactly as the plain cache does, in the
// same order, and drop the pairs' algorithms in the same order: both show in later contacts.
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "PairCacheFixture.h"
#include "platform/physics/IndexedPairCache.h"
#include "platform/physics/PairCleaner.h"

namespace bonk {
namespace {

// One cache with its own algorithms, given while the cache walks its pairs.
struct Side : PairCacheSide {
  using PairCacheSide::PairCacheSide;

  void GiveAlgorithms(int& next) {
    struct Giver final : btOverlapCallback {
      Giver(Side& side, int& next) : side(side), next(next) {}
      bool processOverlap(btBroadphasePair& pair) override {
        if (!pair.m_algorithm) {
          side.GiveAlgorithm(pair, next++);
        }
        return false;
      }
      Side& side;
      int& next;
    } giver(*this, next);
    cache->processAllOverlappingPairs(&giver, &dispatcher, btDispatcherInfo());
  }
};

std::size_t PairsWith(const btHashedOverlappingPairCache& cache, const btBroadphaseProxy* proxy) {
  std::size_t count = 0;
  const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    count += pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy;
  }
  return count;
}

TEST(IndexedPairCacheTest, RandomChurnKeepsTheSamePairsInTheSameOrder) {
  constexpr int kProxies = 24;
  std::vector<btBroadphaseProxy> proxies = MakeProxies(kProxies);
  Side plain(std::make_unique<btHashedOverlappingPairCache>());
  auto indexedCache = std::make_unique<IndexedPairCache>();
  IndexedPairCache& indexed = *indexedCache;
  Side tested(std::move(indexedCache));

  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, kProxies - 1);
  std::uniform_int_distribution<int> roll(0, 99);
  int plainNumber = 0;
  int testedNumber = 0;
  std::size_t removedGroups = 0;
  for (int step = 0; step < 4000; ++step) {
    btBroadphaseProxy* a = &proxies[pick(random)];
    btBroadphaseProxy* b = &proxies[pick(random)];
    const int action = roll(random);
    if (action < 55 && a != b) {
      plain.cache->addOverlappingPair(a, b);
      tested.cache->addOverlappingPair(a, b);
    } else if (action < 75) {
      plain.cache->removeOverlappingPair(a, b, &plain.dispatcher);
      tested.cache->removeOverlappingPair(a, b, &tested.dispatcher);
    } else if (action < 88) {
      removedGroups += PairsWith(*plain.cache, a) > 1;
      plain.cache->removeOverlappingPairsContainingProxy(a, &plain.dispatcher);
      tested.cache->removeOverlappingPairsContainingProxy(a, &tested.dispatcher);
    } else {
      plain.cache->cleanProxyFromPairs(a, &plain.dispatcher);
      tested.cache->cleanProxyFromPairs(a, &tested.dispatcher);
    }
    plain.GiveAlgorithms(plainNumber);
    tested.GiveAlgorithms(testedNumber);
    ASSERT_EQ(tested.Pairs(), plain.Pairs()) << "after step " << step;
    ASSERT_EQ(tested.dispatcher.freed, plain.dispatcher.freed) << "after step " << step;
    ASSERT_EQ(indexed.PartnerCount(a), PairsWith(*plain.cache, a)) << "after step " << step;
  }
  // The churn reached the interesting cases: handles in several pairs at once, many releases.
  EXPECT_GT(removedGroups, 100u);
  EXPECT_GT(plain.dispatcher.freed.size(), 1000u);
  EXPECT_GT(plain.cache->getNumOverlappingPairs(), 20);
}

// Objects reshaped together have their pairs' algorithms dropped at once, each visiting only
// its own pairs; the drops come in the order of one full pass per object, first added first,
// a pair of two reshaped objects going with the one added first.
TEST(PairCleanerTest, DropsInTheOrderOfOnePassPerReshapedObject) {
  constexpr int kProxies = 16;
  std::vector<btBroadphaseProxy> proxies = MakeProxies(kProxies);
  Side plain(std::make_unique<btHashedOverlappingPairCache>());
  auto indexedCache = std::make_unique<IndexedPairCache>();
  IndexedPairCache& indexed = *indexedCache;
  Side tested(std::move(indexedCache));
  PairCleaner cleaner(indexed, tested.dispatcher);

  std::mt19937 random(3);
  std::uniform_int_distribution<int> pick(0, kProxies - 1);
  std::uniform_int_distribution<int> count(1, 5);
  int plainNumber = 0;
  int testedNumber = 0;
  for (int round = 0; round < 300; ++round) {
    for (int i = 0; i < 6; ++i) {
      btBroadphaseProxy* a = &proxies[pick(random)];
      btBroadphaseProxy* b = &proxies[pick(random)];
      if (a != b) {
        plain.cache->addOverlappingPair(a, b);
        tested.cache->addOverlappingPair(a, b);
      }
    }
    btBroadphaseProxy* leaving = &proxies[pick(random)];
    plain.cache->removeOverlappingPairsContainingProxy(leaving, &plain.dispatcher);
    tested.cache->removeOverlappingPairsContainingProxy(leaving, &tested.dispatcher);
    plain.GiveAlgorithms(plainNumber);
    tested.GiveAlgorithms(testedNumber);

    // Some objects reshaped, some more than once.
    std::vector<btBroadphaseProxy*> reshaped;
    for (int i = count(random); i > 0; --i) {
      btBroadphaseProxy* proxy = &proxies[pick(random)];
      cleaner.Add(*proxy, {});
      if (std::find(reshaped.begin(), reshaped.end(), proxy) == reshaped.end()) {
        reshaped.push_back(proxy);
      }
    }
    for (btBroadphaseProxy* proxy : reshaped) {
      plain.cache->cleanProxyFromPairs(proxy, &plain.dispatcher);
    }
    cleaner.Flush();
    ASSERT_EQ(tested.dispatcher.freed, plain.dispatcher.freed) << "in round " << round;
    ASSERT_EQ(tested.Pairs(), plain.Pairs()) << "in round " << round;
  }
  EXPECT_GT(plain.dispatcher.freed.size(), 500u);
}

}  // namespace
}  // namespace bonk
