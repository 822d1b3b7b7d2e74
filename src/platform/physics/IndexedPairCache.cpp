/*
 * Keeps a partner list for each proxy beside Bullet's pair list, so the pairs of one proxy are
 * found by hash look-up. Adding and removing go through Bullet first, and the partner lists follow
 * only when the number of pairs really changed. FindPlaces turns partners into sorted list places,
 * which removal and cleaning then walk. Algorithm counts change wherever a pair's algorithm is
 * seen to come or go, and let cleaning stop early while they can be relied on.
 */
#include "platform/physics/IndexedPairCache.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <algorithm>
#include <initializer_list>

namespace bonk {
namespace {

bool Contains(const btBroadphasePair& pair, const btBroadphaseProxy* proxy) {
  return pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy;
}

}  // namespace

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                       btBroadphaseProxy* proxy1) {
  // Bullet hands back the existing pair for a duplicate and null for a filtered one, so growth of
  // the list is the sign of a new pair.
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    Link(proxy0, proxy1);
  }
  return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before) {
    Unlink(proxy0, proxy1);
  }
  return userData;
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                             btDispatcher* dispatcher) {
  // Places are gathered first, because each removal edits the partner lists through Unlink.
  FindPlaces(proxy);
  // The full walk removes a pair where it stands and looks at that place again, because the
  // last pair moves into it.
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  // With four pairs and the proxy in places 1 and 3, removing place 1 moves pair 3 into it, so the
  // inner loop removes that too; place 3 is then past the end and is skipped.
  for (const int place : places_) {
    while (place < pairs.size() && Contains(pairs[place], proxy)) {
      btBroadphasePair& pair = pairs[place];
      removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    }
  }
  partners_.erase(proxy);
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Pairs without an algorithm have nothing to drop.
  if (countsKnown_ && AlgorithmCount(proxy) == 0) {
    return;
  }
  FindPlaces(proxy);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  // Cleaning leaves the pairs where they are, so the places stay right throughout.
  for (const int place : places_) {
    cleanOverlappingPair(pairs[place], dispatcher);
  }
}

void IndexedPairCache::cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) {
  // Counted before the base call, which clears the algorithm pointer. Without a dispatcher Bullet
  // drops nothing, so nothing is counted.
  if (pair.m_algorithm && dispatcher) {
    CountAlgorithm(pair, -1);
  }
  btHashedOverlappingPairCache::cleanOverlappingPair(pair, dispatcher);
}

void IndexedPairCache::processAllOverlappingPairs(btOverlapCallback* callback,
                                                  btDispatcher* dispatcher) {
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  for (int i = 0; i < pairs.size();) {
    btBroadphasePair& pair = pairs[i];
    const btCollisionAlgorithm* before = pair.m_algorithm;
    const bool remove = callback->processOverlap(pair);
    // A new algorithm counts +1, a dropped one -1 and an exchanged one 0. This comes before
    // removal, whose own cleaning counts down again.
    if (pair.m_algorithm != before) [[unlikely]] {
      CountAlgorithm(pair, (pair.m_algorithm != nullptr) - (before != nullptr));
    }
    if (remove) {
      removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    } else {
      ++i;
    }
  }
}

void IndexedPairCache::processAllOverlappingPairs(btOverlapCallback* callback,
                                                  btDispatcher* dispatcher,
                                                  const btDispatcherInfo& info) {
  // Once this path has run the counts stay distrusted, and cleanProxyFromPairs visits all the
  // proxy's pairs.
  if (info.m_deterministicOverlappingPairs) {
    countsKnown_ = false;
    btHashedOverlappingPairCache::processAllOverlappingPairs(callback, dispatcher, info);
    return;
  }
  processAllOverlappingPairs(callback, dispatcher);
}

int IndexedPairCache::AlgorithmCount(const btBroadphaseProxy* proxy) const {
  // An id past the table has not been counted yet, which is the same as zero.
  const auto id = static_cast<std::size_t>(proxy->m_uniqueId);
  return id < algorithmsById_.size() ? algorithmsById_[id] : 0;
}

std::size_t IndexedPairCache::PartnerCount(const btBroadphaseProxy* proxy) const {
  return PartnersOf(proxy).size();
}

std::span<btBroadphaseProxy* const> IndexedPairCache::PartnersOf(
    const btBroadphaseProxy* proxy) const {
  const auto found = partners_.find(proxy);
  if (found == partners_.end()) {
    return {};
  }
  return found->second;
}

void IndexedPairCache::FindPlaces(btBroadphaseProxy* proxy) {
  places_.clear();
  const auto found = partners_.find(proxy);
  if (found == partners_.end()) {
    return;
  }
  // The look-ups below do not alter the pair list, so the distance from its start is the pair's
  // place.
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (btBroadphaseProxy* partner : found->second) {
    if (const btBroadphasePair* pair = findPair(proxy, partner)) {
      places_.push_back(static_cast<int>(pair - first));
    }
  }
  std::sort(places_.begin(), places_.end());
}

void IndexedPairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  partners_[a].push_back(b);
  partners_[b].push_back(a);
}

void IndexedPairCache::CountAlgorithm(const btBroadphasePair& pair, int change) {
  for (const btBroadphaseProxy* proxy : {pair.m_pProxy0, pair.m_pProxy1}) {
    const auto id = static_cast<std::size_t>(proxy->m_uniqueId);
    if (id >= algorithmsById_.size()) {
      algorithmsById_.resize(id + 1, 0);
    }
    algorithmsById_[id] += change;
  }
}

void IndexedPairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  // The last partner fills the gap, so order is lost but nothing shifts. Empty lists are erased so
  // that departed proxies leave no keys behind.
  const auto drop = [this](btBroadphaseProxy* from, btBroadphaseProxy* partner) {
    const auto found = partners_.find(from);
    if (found == partners_.end()) {
      return;
    }
    std::vector<btBroadphaseProxy*>& list = found->second;
    const auto at = std::find(list.begin(), list.end(), partner);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
    if (list.empty()) {
      partners_.erase(found);
    }
  };
  drop(a, b);
  drop(b, a);
}

}  // namespace bonk
