// Bullet's two-tree broadphase with a cheaper search for the pairs of an object whose box has
// outgrown its slack. Bullet walks each tree against the object's leaf as a tree of one,
// keeping a stack of node pairs and asking its pair finder through a virtual call at every
// hit. Here the stack holds single nodes and the leaf's box stays put, and the hits are
// reported in the same order: the pair list, and so every later result, comes out exactly as
// Bullet's own would. A hit the object is already paired with is not offered at all: the pair
// cache would leave such a pair as it is whatever its filter said, and in a walking crowd
// nearly every hit is one, each costing a filter call and a search of the pair table.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <vector>

namespace bonk {

class IndexedPairCache;

class SceneBroadphase final : public btDbvtBroadphase {
 public:
  explicit SceneBroadphase(IndexedPairCache* pairs);

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  bool Refit(btDbvtProxy& proxy, btDbvtVolume& box, const btVector3& aabbMin);
  // Moves the proxy onto the list of the stage it was last seen in.
  void Restage(btDbvtProxy& proxy, int stage);
  // Offers the pair cache every leaf of tree whose box meets leaf's, depth first with the
  // second child first, as Bullet's tree walk meets them.
  void PairWith(const btDbvt& tree, const btDbvtNode& leaf);
  // Takes down whom the proxy is paired with before its walk.
  void NotePartners(const btBroadphaseProxy& proxy);
  bool NotedPartner(const btBroadphaseProxy* other) const;

  IndexedPairCache& pairs_;
  std::vector<const btDbvtNode*> stack_;
  // The moved proxy's partners, by a hash of their address; empty slots hold null.
  std::vector<const btBroadphaseProxy*> partnerTable_;
  std::size_t partnerMask_ = 0;
  std::size_t partnerCount_ = 0;
};

}  // namespace bonk
