// Bullet's hashed pair cache, plus for every broadphase handle the handles it is paired with.
// Bullet finds the pairs of a handle that leaves the world, or whose shape changed, by going
// through every pair there is; when a crowd thins out that is paid once per leaving object.
// Here only the handle's own pairs are visited, in the order the full walk would reach them,
// so the pair list ends in the same order and later contact reports come out the same.
// It also counts, per handle, its pairs that hold a collision algorithm: most pairs are measured
// without one, and a handle whose pairs hold none has nothing to clean.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <span>
#include <unordered_map>
#include <vector>

namespace bonk {

class IndexedPairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                       btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                              btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) override;
  // Algorithms are made and dropped while the pairs are processed; the loop is Bullet's own,
  // watching each pair's algorithm before and after.
  void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher) override;
  void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                  const btDispatcherInfo& info) override;

  // How many pairs the handle is in.
  std::size_t PartnerCount(const btBroadphaseProxy* proxy) const;
  // The handles it is paired with, in no set order; valid until a pair is added or removed.
  std::span<btBroadphaseProxy* const> PartnersOf(const btBroadphaseProxy* proxy) const;
  // How many of the handle's pairs hold a collision algorithm.
  int AlgorithmCount(const btBroadphaseProxy* proxy) const;

 private:
  // Places in the pair list of the handle's pairs, ascending.
  void FindPlaces(btBroadphaseProxy* proxy);
  void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
  void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);
  void CountAlgorithm(const btBroadphasePair& pair, int change);

  // By the handle's unique id.
  std::vector<int> algorithmsById_;
  // Off once pairs were processed in a sorted order this class does not watch.
  bool countsKnown_ = true;

  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
  std::vector<int> places_;
};

}  // namespace bonk
