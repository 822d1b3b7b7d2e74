// Pair caches side by side for tests: handles told apart by their ids, algorithms that are
// numbered when made and written down when freed, and a cache's pairs as id pairs.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace bonk {

class FakeAlgorithm final : public btCollisionAlgorithm {
 public:
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                        const btDispatcherInfo&, btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray&) override {}
};

// Remembers which algorithms the cache gave back, by the number the test gave them.
class RecordingDispatcher final : public btCollisionDispatcher {
 public:
  explicit RecordingDispatcher(btCollisionConfiguration* configuration)
      : btCollisionDispatcher(configuration) {}
  void freeCollisionAlgorithm(void* algorithm) override { freed.push_back(numbers.at(algorithm)); }

  std::map<const void*, int> numbers;
  std::vector<int> freed;
};

// Handles that any two may pair, told apart by their ids as Bullet's hashing wants.
inline std::vector<btBroadphaseProxy> MakeProxies(int count) {
  std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    proxies[i].m_uniqueId = i + 1;
    proxies[i].m_collisionFilterGroup = 1;
    proxies[i].m_collisionFilterMask = -1;
  }
  return proxies;
}

// One cache with its own algorithms; Bullet destroys them in place, the storage stays here.
struct PairCacheSide {
  explicit PairCacheSide(std::unique_ptr<btHashedOverlappingPairCache> made)
      : cache(std::move(made)), dispatcher(&configuration) {}

  // As Bullet's near callback does while the cache walks its pairs.
  void GiveAlgorithm(btBroadphasePair& pair, int number) {
    storage.push_back(std::make_unique<std::byte[]>(sizeof(FakeAlgorithm)));
    auto* algorithm = new (storage.back().get()) FakeAlgorithm();
    dispatcher.numbers[algorithm] = number;
    pair.m_algorithm = algorithm;
  }
  // As the closed-form tests do with a pair Bullet measured before.
  void DropAlgorithm(btBroadphasePair& pair) {
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }

  std::vector<std::pair<int, int>> Pairs() const {
    std::vector<std::pair<int, int>> ids;
    const btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      ids.emplace_back(pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid());
    }
    return ids;
  }

  std::unique_ptr<btHashedOverlappingPairCache> cache;
  btDefaultCollisionConfiguration configuration;
  RecordingDispatcher dispatcher;
  std::vector<std::unique_ptr<std::byte[]>> storage;
};

}  // namespace bonk
