#include "platform/physics/PrimitivePairs.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PrimitiveContact.h"

namespace bonk {
namespace {

glm::mat3 ToGlm(const btMatrix3x3& basis) {
  return glm::mat3(bonk::ToGlm(basis.getColumn(0)), bonk::ToGlm(basis.getColumn(1)),
                   bonk::ToGlm(basis.getColumn(2)));
}

}  // namespace

PrimitivePairs::PrimitivePairs(ContactTracker& tracker) : tracker_(tracker) {}

void PrimitivePairs::BeginStep() {
  placed_.clear();
  shapes_.clear();
}

void PrimitivePairs::Add(const btCollisionShape& shape, const btTransform& pose) {
  const glm::vec3 centre = bonk::ToGlm(pose.getOrigin());
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      shapes_.push_back(
          PrimitiveShape::Sphere(centre, static_cast<const btSphereShape&>(shape).getRadius()));
      return;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const glm::vec3 half =
          bonk::ToGlm(pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight());
      shapes_.push_back(PrimitiveShape::Capsule(centre - half, centre + half, capsule.getRadius()));
      return;
    }
    default:
      shapes_.push_back(PrimitiveShape::Box(
          centre, ToGlm(pose.getBasis()),
          bonk::ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin())));
      return;
  }
}

void PrimitivePairs::Place(Placed& entry) {
  if (entry.placed) {
    return;
  }
  entry.placed = true;
  entry.begin = static_cast<std::uint32_t>(shapes_.size());
  const btCollisionShape& shape = *entry.object->getCollisionShape();
  const btTransform& pose = entry.object->getWorldTransform();
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    Add(shape, pose);
  } else {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      Add(*compound.getChildShape(i), pose * compound.getChildTransform(i));
    }
  }
  entry.count = static_cast<std::uint32_t>(shapes_.size()) - entry.begin;
}

std::size_t PrimitivePairs::EntryOf(btCollisionObject& object) {
  const int at = object.getUserIndex2();
  if (at >= 0 && at < static_cast<int>(placed_.size()) &&
      placed_[static_cast<std::size_t>(at)].object == &object) {
    return static_cast<std::size_t>(at);
  }
  object.setUserIndex2(static_cast<int>(placed_.size()));
  placed_.push_back(Placed{.object = &object});
  return placed_.size() - 1;
}

void PrimitivePairs::Measure(btBroadphasePair& pair, btDispatcher& dispatcher, PhysicsProxy& a,
                             PhysicsProxy& b) {
  // A pair Bullet measured before (a body that was dynamic then) lets go of its manifold.
  if (pair.m_algorithm) {
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  const std::size_t atA = EntryOf(a.Object());
  const std::size_t atB = EntryOf(b.Object());
  Placed& shapesA = placed_[atA];
  Placed& shapesB = placed_[atB];
  Place(shapesA);
  Place(shapesB);
  Report(a, shapesA, b, shapesB);
}

void PrimitivePairs::Report(PhysicsProxy& a, const Placed& shapesA, PhysicsProxy& b,
                            const Placed& shapesB) {
  const bool trigger =
      a.GetKind() == PhysicsProxy::Kind::Trigger || b.GetKind() == PhysicsProxy::Kind::Trigger;
  const float reach = ContactTracker::Reach(trigger);
  for (std::uint32_t i = 0; i < shapesA.count; ++i) {
    const PrimitiveShape& shapeA = shapes_[shapesA.begin + i];
    for (std::uint32_t j = 0; j < shapesB.count; ++j) {
      const PrimitiveShape& shapeB = shapes_[shapesB.begin + j];
      if (PrimitiveContact::SurelyApart(shapeA, shapeB, reach)) {
        continue;
      }
      const auto side = [](const PhysicsProxy& proxy, std::uint32_t child) {
        return ReportSide{*proxy.PartRef(static_cast<int>(child)), proxy.BodyRef()};
      };
      if (trigger) {
        if (PrimitiveContact::Overlap(shapeA, shapeB)) {
          tracker_.AddOverlap(side(a, i), side(b, j));
        }
        continue;
      }
      const std::optional<ContactPoint> contact = PrimitiveContact::Between(shapeA, shapeB);
      if (contact && ContactTracker::Counts(contact->separation, false)) {
        tracker_.AddTouch(side(a, i), side(b, j), *contact,
                          a.ContactVelocity() - b.ContactVelocity());
      }
    }
  }
}

}  // namespace bonk
