#include "platform/physics/PairCleaner.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <algorithm>

namespace bonk {

PairCleaner::PairCleaner(btOverlappingPairCache& pairs, btDispatcher& dispatcher)
    : pairs_(pairs), dispatcher_(dispatcher) {}

PairCleaner::~PairCleaner() {
  Flush();
}

void PairCleaner::Add(btBroadphaseProxy& handle,
                      std::vector<std::unique_ptr<btCollisionShape>> retired) {
  const auto id = static_cast<std::size_t>(handle.m_uniqueId);
  if (id >= rankById_.size()) {
    rankById_.resize(id + 1, -1);
  }
  if (rankById_[id] < 0) {
    rankById_[id] = static_cast<int>(addedIds_.size());
    addedIds_.push_back(handle.m_uniqueId);
  }
  for (auto& shape : retired) {
    retired_.push_back(std::move(shape));
  }
}

void PairCleaner::Flush() {
  if (addedIds_.empty()) {
    retired_.clear();
    return;
  }
  const auto rankOf = [this](const btBroadphaseProxy* handle) {
    const auto id = static_cast<std::size_t>(handle->m_uniqueId);
    return id < rankById_.size() ? rankById_[id] : -1;
  };
  // A pair of two reshaped objects goes with the one added first.
  doomed_.clear();
  btBroadphasePairArray& array = pairs_.getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    const btBroadphasePair& pair = array[i];
    if (!pair.m_algorithm) {
      continue;
    }
    const int first = rankOf(pair.m_pProxy0);
    const int second = rankOf(pair.m_pProxy1);
    if (first >= 0 || second >= 0) {
      const int rank = first < 0 ? second : (second < 0 ? first : std::min(first, second));
      doomed_.emplace_back(rank, i);
    }
  }
  std::sort(doomed_.begin(), doomed_.end());
  for (const auto& [rank, index] : doomed_) {
    pairs_.cleanOverlappingPair(array[index], &dispatcher_);
  }
  for (const int id : addedIds_) {
    rankById_[static_cast<std::size_t>(id)] = -1;
  }
  addedIds_.clear();
  retired_.clear();
}

}  // namespace bonk
