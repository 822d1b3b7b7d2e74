// Bullet's hashed pair cache, plus for every broadphase handle the handles it is paired with.
// Bullet finds the pairs of a handle that leaves the world, or whose shape changed, by going
// through every pair there is; when a crowd thins out that is paid once per leaving object.
// Here only the handle's own pairs are visited, in the order the full walk would reach them,
// so the pair list ends in the same order and later contact reports come out the same.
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

  // How many pairs the handle is in.
  std::size_t PartnerCount(const btBroadphaseProxy* proxy) const;
  // The handles it is paired with, in no set order; valid until a pair is added or removed.
  std::span<btBroadphaseProxy* const> PartnersOf(const btBroadphaseProxy* proxy) const;

 private:
  // Places in the pair list of the handle's pairs, ascending.
  void FindPlaces(btBroadphaseProxy* proxy);
  void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
  void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);

  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
  std::vector<int> places_;
};

}  // namespace bonk
