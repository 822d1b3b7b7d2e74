// Drops the collision algorithms of pairs whose objects got new shapes. An algorithm remembers
// the shapes it was made for, so it must go before the pair is looked at again; all objects
// reshaped in a sync are dealt with at once, each visiting only its own pairs, in the order one
// pass per object over all pairs would have dropped them. The old shapes stay alive here until
// their algorithms are gone.
#pragma once

#include <memory>
#include <vector>

class btBroadphaseProxy;
class btCollisionShape;
class btDispatcher;

namespace bonk {

class IndexedPairCache;

class PairCleaner {
 public:
  PairCleaner(IndexedPairCache& pairs, btDispatcher& dispatcher);
  ~PairCleaner();
  PairCleaner(const PairCleaner&) = delete;
  PairCleaner& operator=(const PairCleaner&) = delete;

  // The object behind handle has new shapes; retired are its old ones.
  void Add(btBroadphaseProxy& handle, std::vector<std::unique_ptr<btCollisionShape>> retired);
  // Drops the algorithms now, in the order one pass per added object would have dropped them
  // (the order their contact manifolds are released in shows in later contact reports).
  void Flush();

 private:
  IndexedPairCache& pairs_;
  btDispatcher& dispatcher_;
  // By the broadphase handle's unique id: the order in which it was first added, or -1.
  std::vector<int> rankById_;
  std::vector<btBroadphaseProxy*> added_;  // by rank
  std::vector<std::unique_ptr<btCollisionShape>> retired_;
};

}  // namespace bonk
