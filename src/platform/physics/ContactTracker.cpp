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
  const PairKey key = KeyOf(*a.collider, *b.collider);
  const auto [found, added] = touchIndex_.try_emplace(key, touches_.size());
  if (added) {
    touches_.push_back(Touch{key, ContactBegin{a, b, relativeVelocity, {point}}});
    return;
  }
  ContactBegin& contact = touches_[found->second].contact;
  if (contact.contacts.size() < kMaxContactsPerPair) {
    const bool same = contact.a.collider == a.collider;
    contact.contacts.push_back(same ? point
                                    : ContactPoint{point.point, -point.normal, point.separation});
  }
}

void ContactTracker::AddSweepContact(const ReportSide& mover, const ReportSide& other,
                                     const ContactPoint& hit) {
  if (mover.collider && other.collider) {
    AddTouch(mover, other, hit, glm::vec3(0.0f));
  }
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  overlaps_.clear();
  overlapKeys_.clear();
  begins_.clear();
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
        const PairKey key = KeyOf(*a, *b);
        if (std::find(overlapKeys_.begin(), overlapKeys_.end(), key) == overlapKeys_.end()) {
          overlapKeys_.push_back(key);
          overlaps_.push_back(TriggerOverlap{sideA, sideB});
        }
        continue;
      }
      const ContactPoint contact{ToGlm(point.getPositionWorldOnA()), ToGlm(point.m_normalWorldOnB),
                                 distance};
      AddTouch(sideA, sideB, contact, VelocityOf(*first) - VelocityOf(*second));
    }
  }

  std::vector<PairKey> touching;
  touching.reserve(touches_.size());
  for (Touch& touch : touches_) {
    touching.push_back(touch.key);
    if (!std::binary_search(touchingBefore_.begin(), touchingBefore_.end(), touch.key)) {
      begins_.push_back(std::move(touch.contact));
    }
  }
  std::sort(touching.begin(), touching.end());
  touchingBefore_ = std::move(touching);
  touches_.clear();
  touchIndex_.clear();
}

void ContactTracker::Forget() {
  overlaps_.clear();
  overlapKeys_.clear();
  touches_.clear();
  touchIndex_.clear();
  touchingBefore_.clear();
  begins_.clear();
}

}  // namespace bonk
