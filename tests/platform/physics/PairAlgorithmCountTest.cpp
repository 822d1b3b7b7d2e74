#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// What a step does to one pair, decided by the pair and the step alone so that two caches
// holding the same pairs in the same order are treated the same.
enum class Deed { Nothing, Give, Drop, Remove };

Deed DeedFor(const btBroadphasePair& pair, int step) {
  std::uint32_t mix = static_cast<std::uint32_t>(pair.m_pProxy0->getUid()) * 73856093u ^
                      static_cast<std::uint32_t>(pair.m_pProxy1->getUid()) * 19349663u ^
                      static_cast<std::uint32_t>(step) * 83492791u;
  mix ^= mix >> 13;
  mix *= 0x5bd1e995u;
  mix ^= mix >> 15;
  switch (mix % 10) {
    case 0:
    case 1:
      return Deed::Give;
    case 2:
      return Deed::Drop;
    case 3:
      return Deed::Remove;
    default:
      return Deed::Nothing;
  }
}

// One cache processed the way the dispatcher processes pairs: Bullet making an algorithm for
// a pair, a closed-form test letting go of one, a pair asked to go.
struct Side : PairCacheSide {
  using PairCacheSide::PairCacheSide;

  struct Stepper final : btOverlapCallback {
    Stepper(Side& side, int step) : side(side), step(step) {}
    bool processOverlap(btBroadphasePair& pair) override {
      switch (DeedFor(pair, step)) {
        case Deed::Give:
          if (!pair.m_algorithm) {
            side.GiveAlgorithm(pair, side.next++);
          }
          return false;
        case Deed::Drop:
          if (pair.m_algorithm) {
            side.DropAlgorithm(pair);
          }
          return false;
        case Deed::Remove:
          return true;
        case Deed::Nothing:
          return false;
      }
      return false;
    }
    Side& side;
    int step;
  };

  void Process(int step) {
    Stepper stepper(*this, step);
    cache->processAllOverlappingPairs(&stepper, &dispatcher, btDispatcherInfo());
  }

  int next = 0;
};

int AlgorithmsWith(const btHashedOverlappingPairCache& cache, const btBroadphaseProxy* proxy) {
  int count = 0;
  const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const bool mine = pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy;
    count += mine && pairs[i].m_algorithm != nullptr;
  }
  return count;
}

// Pairs gain and lose algorithms while they are processed, pairs come and go, and reshaped
// objects (several at once, often sharing a pair) are cleaned; the cleaner skipping objects
// whose pairs hold no algorithm must free exactly what one full pass per object frees, in the
// same order, and every handle's count must match its pairs.
TEST(PairAlgorithmCountTest, SkippingCleanObjectsFreesTheSameAlgorithmsInTheSameOrder) {
  constexpr int kProxies = 20;
  std::vector<btBroadphaseProxy> proxies = MakeProxies(kProxies);
  Side plain(std::make_unique<btHashedOverlappingPairCache>());
  auto indexedCache = std::make_unique<IndexedPairCache>();
  IndexedPairCache& indexed = *indexedCache;
  Side tested(std::move(indexedCache));
  PairCleaner cleaner(indexed, tested.dispatcher);

  std::mt19937 random(11);
  std::uniform_int_distribution<int> pick(0, kProxies - 1);
  std::uniform_int_distribution<int> count(1, 6);
  int cleanedWithNone = 0;
  int cleanedWithSome = 0;
  for (int step = 0; step < 1500; ++step) {
    for (int i = 0; i < 5; ++i) {
      btBroadphaseProxy* a = &proxies[pick(random)];
      btBroadphaseProxy* b = &proxies[pick(random)];
      if (a != b) {
        plain.cache->addOverlappingPair(a, b);
        tested.cache->addOverlappingPair(a, b);
      }
    }
    if (step % 7 == 0) {
      btBroadphaseProxy* leaving = &proxies[pick(random)];
      plain.cache->removeOverlappingPairsContainingProxy(leaving, &plain.dispatcher);
      tested.cache->removeOverlappingPairsContainingProxy(leaving, &tested.dispatcher);
    }
    plain.Process(step);
    tested.Process(step);

    std::vector<btBroadphaseProxy*> reshaped;
    for (int i = count(random); i > 0; --i) {
      btBroadphaseProxy* proxy = &proxies[pick(random)];
      cleaner.Add(*proxy, {});
      if (std::find(reshaped.begin(), reshaped.end(), proxy) == reshaped.end()) {
        reshaped.push_back(proxy);
      }
    }
    for (btBroadphaseProxy* proxy : reshaped) {
      (AlgorithmsWith(*plain.cache, proxy) == 0 ? cleanedWithNone : cleanedWithSome) += 1;
      plain.cache->cleanProxyFromPairs(proxy, &plain.dispatcher);
    }
    cleaner.Flush();
    ASSERT_EQ(tested.dispatcher.freed, plain.dispatcher.freed) << "at step " << step;
    ASSERT_EQ(tested.Pairs(), plain.Pairs()) << "at step " << step;
    for (const btBroadphaseProxy& proxy : proxies) {
      ASSERT_EQ(indexed.AlgorithmCount(&proxy), AlgorithmsWith(*plain.cache, &proxy))
          << "handle " << proxy.getUid() << " at step " << step;
    }
  }
  // Both kinds of reshaped object came up often, and many algorithms were made and freed.
  EXPECT_GT(cleanedWithNone, 500);
  EXPECT_GT(cleanedWithSome, 500);
  EXPECT_GT(plain.dispatcher.freed.size(), 2000u);
}

// One pair after another of a single object, each told apart: an algorithm Bullet made and a
// closed-form test dropped again leaves nothing to free, one made later is freed on reshape,
// and a pair of two reshaped objects is freed once, by the first.
TEST(PairAlgorithmCountTest, ReshapeFreesOnlyWhatThePairsStillHold) {
  std::vector<btBroadphaseProxy> proxies = MakeProxies(3);
  Side side(std::make_unique<IndexedPairCache>());
  auto& indexed = static_cast<IndexedPairCache&>(*side.cache);
  PairCleaner cleaner(indexed, side.dispatcher);
  btBroadphaseProxy& a = proxies[0];
  btBroadphaseProxy& b = proxies[1];
  btBroadphaseProxy& c = proxies[2];
  side.cache->addOverlappingPair(&a, &b);
  side.cache->addOverlappingPair(&a, &c);

  struct Set final : btOverlapCallback {
    Set(Side& side, const btBroadphaseProxy& only, bool give)
        : side(side), only(only), give(give) {}
    bool processOverlap(btBroadphasePair& pair) override {
      if (pair.m_pProxy0 != &only && pair.m_pProxy1 != &only) {
        return false;
      }
      if (give && !pair.m_algorithm) {
        side.GiveAlgorithm(pair, side.next++);
      } else if (!give && pair.m_algorithm) {
        side.DropAlgorithm(pair);
      }
      return false;
    }
    Side& side;
    const btBroadphaseProxy& only;
    bool give;
  };
  const auto set = [&](const btBroadphaseProxy& only, bool give) {
    Set setter(side, only, give);
    side.cache->processAllOverlappingPairs(&setter, &side.dispatcher, btDispatcherInfo());
  };

  set(b, true);   // algorithm 0 on a-b
  set(b, false);  // measured without one again
  EXPECT_EQ(side.dispatcher.freed, std::vector<int>{0});
  cleaner.Add(a, {});
  cleaner.Flush();
  EXPECT_EQ(side.dispatcher.freed, std::vector<int>{0});

  set(c, true);  // algorithm 1 on a-c
  set(b, true);  // algorithm 2 on a-b
  EXPECT_EQ(indexed.AlgorithmCount(&a), 2);
  cleaner.Add(c, {});
  cleaner.Add(a, {});
  cleaner.Flush();
  // c first: its pair with a goes first, then a's remaining one.
  EXPECT_EQ(side.dispatcher.freed, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(indexed.AlgorithmCount(&a), 0);
  EXPECT_EQ(indexed.AlgorithmCount(&c), 0);
}

}  // namespace
}  // namespace bonk
