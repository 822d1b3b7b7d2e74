#include "platform/physics/ContactTracker.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"

namespace bonk {
namespace {

// Solid shapes closer than this touch; resting contacts hover around zero, so a strict zero
// would start a resting contact over and over.
constexpr float kTouchDistance = 0.01f;
constexpr std::size_t kMaxContactsPerPair = 4;

std::uint64_t Bits(Handle handle) {
  return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

glm::vec3 VelocityOf(const PhysicsProxy& proxy) {
  return proxy.ContactVelocity();
}

}  // namespace

ContactTracker::PairKey ContactTracker::KeyOf(const Collider& a, const Collider& b) {
  const std::uint64_t x = Bits(a.GetHandle());
  const std::uint64_t y = Bits(b.GetHandle());
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

void ContactTracker::AddTouch(const ReportSide& a, const ReportSide& b, const ContactPoint& point,
                              const glm::vec3& relativeVelocity) {
  touchFinds_.push_back(Found{KeyOf(*a.collider, *b.collider), a, b, point, relativeVelocity});
}

void ContactTracker::AddSweepContact(const ReportSide& mover, const ReportSide& other,
                                     const ContactPoint& hit) {
  if (mover.collider && other.collider) {
    AddTouch(mover, other, hit, glm::vec3(0.0f));
  }
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    PhysicsProxy* first = ProxyOf(manifold.getBody0());
    PhysicsProxy* second = ProxyOf(manifold.getBody1());
    if (!first || !second) {
      continue;
    }
    const bool trigger = first->GetKind() == PhysicsProxy::Kind::Trigger ||
                         second->GetKind() == PhysicsProxy::Kind::Trigger;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      const float distance = point.getDistance();
      // A trigger needs a real overlap; boxes around the shapes are not enough.
      if (trigger ? distance >= 0.0f : distance > kTouchDistance) {
        continue;
      }
      Collider* a = first->PartAt(point.m_index0);
      Collider* b = second->PartAt(point.m_index1);
      if (!a || !b) {
        continue;
      }
      const ReportSide sideA{a, first->Body()};
      const ReportSide sideB{b, second->Body()};
      if (trigger) {
        overlapFinds_.push_back(Found{KeyOf(*a, *b), sideA, sideB, {}, glm::vec3(0.0f)});
        continue;
      }
      const ContactPoint contact{ToGlm(point.getPositionWorldOnA()), ToGlm(point.m_normalWorldOnB),
                                 distance};
      AddTouch(sideA, sideB, contact, VelocityOf(*first) - VelocityOf(*second));
    }
  }
  CollectOverlaps();
  CollectBegins();
}

// Fills order_ with the finds grouped by pair and firsts_ with the first find of each pair.
void ContactTracker::SortFinds(const std::vector<Found>& finds) {
  order_.clear();
  for (std::size_t i = 0; i < finds.size(); ++i) {
    order_.push_back(Order{finds[i].key, i});
  }
  std::sort(order_.begin(), order_.end());
  firsts_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (i == 0 || order_[i].key != order_[i - 1].key) {
      firsts_.push_back(Order{order_[i].key, i});
    }
  }
}

void ContactTracker::CollectOverlaps() {
  SortFinds(overlapFinds_);
  // Reported in the order the pairs were first found.
  std::sort(firsts_.begin(), firsts_.end(), [this](const Order& x, const Order& y) {
    return order_[x.index].index < order_[y.index].index;
  });
  overlaps_.clear();
  for (const Order& pair : firsts_) {
    const Found& found = overlapFinds_[order_[pair.index].index];
    overlaps_.push_back(TriggerOverlap{found.a, found.b});
  }
  overlapFinds_.clear();
}

void ContactTracker::CollectBegins() {
  SortFinds(touchFinds_);
  touching_.clear();
  std::vector<Order>& fresh = order_;  // reused below once the groups are read
  std::vector<std::pair<std::size_t, std::size_t>> beginsAt;  // (first find, group start)
  for (const Order& pair : firsts_) {
    touching_.push_back(pair.key);
    if (!std::binary_search(touchingBefore_.begin(), touchingBefore_.end(), pair.key)) {
      beginsAt.emplace_back(fresh[pair.index].index, pair.index);
    }
  }
  std::sort(beginsAt.begin(), beginsAt.end());
  begins_.clear();
  for (const auto& [firstFind, groupStart] : beginsAt) {
    const Found& head = touchFinds_[firstFind];
    ContactBegin begin{head.a, head.b, head.relativeVelocity, {}};
    for (std::size_t i = groupStart; i < fresh.size() && fresh[i].key == head.key &&
                                     begin.contacts.size() < kMaxContactsPerPair;
         ++i) {
      const Found& found = touchFinds_[fresh[i].index];
      const bool same = found.a.collider == head.a.collider;
      begin.contacts.push_back(
          same ? found.point
               : ContactPoint{found.point.point, -found.point.normal, found.point.separation});
    }
    begins_.push_back(std::move(begin));
  }
  touchingBefore_.swap(touching_);
  touchFinds_.clear();
}

void ContactTracker::Forget() {
  overlapFinds_.clear();
  touchFinds_.clear();
  overlaps_.clear();
  touching_.clear();
  touchingBefore_.clear();
  begins_.clear();
}

}  // namespace bonk
