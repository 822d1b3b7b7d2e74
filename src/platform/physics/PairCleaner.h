// Drops the collision algorithms of pairs whose objects got new shapes. An algorithm remembers
// the shapes it was made for, so it must go before the pair is looked at again; going through
// every pair of the world once for all objects reshaped in a sync, instead of once for each,
// is what this class is for. The old shapes stay alive here until their algorithms are gone.
#pragma once

#include <memory>
#include <utility>
#include <vector>

class btBroadphaseProxy;
class btCollisionShape;
class btDispatcher;
class btOverlappingPairCache;

namespace bonk {

class PairCleaner {
 public:
  PairCleaner(btOverlappingPairCache& pairs, btDispatcher& dispatcher);
  ~PairCleaner();
  PairCleaner(const PairCleaner&) = delete;
  PairCleaner& operator=(const PairCleaner&) = delete;

  // The object behind handle has new shapes; retired are its old ones.
  void Add(btBroadphaseProxy& handle, std::vector<std::unique_ptr<btCollisionShape>> retired);
  // Drops the algorithms now, in the order one pass per added object would have dropped them
  // (the order their contact manifolds are released in shows in later contact reports).
  void Flush();

 private:
  btOverlappingPairCache& pairs_;
  btDispatcher& dispatcher_;
  // By the broadphase handle's unique id: the order in which it was first added, or -1.
  std::vector<int> rankById_;
  std::vector<int> addedIds_;
  std::vector<std::pair<int, int>> doomed_;  // (rank, pair index)
  std::vector<std::unique_ptr<btCollisionShape>> retired_;
};

}  // namespace bonk
