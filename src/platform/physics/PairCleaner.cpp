#include "platform/physics/PairCleaner.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/physics/IndexedPairCache.h"

namespace bonk {

PairCleaner::PairCleaner(IndexedPairCache& pairs, btDispatcher& dispatcher)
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
    rankById_[id] = static_cast<int>(added_.size());
    added_.push_back(&handle);
  }
  for (auto& shape : retired) {
    retired_.push_back(std::move(shape));
  }
}

void PairCleaner::Flush() {
  // Each object visits only its own pairs, first added first; a pair of two reshaped objects
  // is dropped by the first and has nothing left to drop for the second.
  for (btBroadphaseProxy* handle : added_) {
    pairs_.cleanProxyFromPairs(handle, &dispatcher_);
  }
  for (const btBroadphaseProxy* handle : added_) {
    rankById_[static_cast<std::size_t>(handle->m_uniqueId)] = -1;
  }
  added_.clear();
  retired_.clear();
}

}  // namespace bonk
