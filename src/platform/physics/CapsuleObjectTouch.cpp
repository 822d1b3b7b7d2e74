/*
 * Finds the closest points between a resting capsule's axis and an object's core, and derives the
 * touch, the contact point and the normal from that one pair. Early returns leave settled false,
 * so it must be read before the other fields; part may already be 0 by then.
 */
#include "platform/physics/CapsuleObjectTouch.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <optional>

#include "platform/physics/RoundedCore.h"

namespace bonk {
namespace {

// Closer cores than this give no trustworthy direction between them.
constexpr btScalar kSmallestCoreGap = 1e-5f;

}  // namespace

CapsuleTouch CapsuleObjectTouch(const btCapsuleShape& capsule, const btTransform& pose,
                                const btCollisionObject& object) {
  CapsuleTouch touch;
  if (!(capsule.getLocalScaling() == btVector3(1.0f, 1.0f, 1.0f))) {
    return touch;
  }
  const btCollisionShape& shape = *object.getCollisionShape();
  const btCollisionShape* part = &shape;
  btTransform partPose = object.getWorldTransform();
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    if (compound.getNumChildShapes() != 1 ||
        !(compound.getLocalScaling() == btVector3(1.0f, 1.0f, 1.0f))) {
      return touch;
    }
    part = compound.getChildShape(0);
    partPose = partPose * compound.getChildTransform(0);
    touch.part = 0;
  }
  const std::optional<RoundedCore> core = RoundedCore::Of(*part, partPose);
  if (!core) {
    return touch;
  }
  btVector3 half(0.0f, 0.0f, 0.0f);
  half[capsule.getUpAxis()] = capsule.getHalfHeight();
  const ClosestPoints closest = core->ClosestTo({pose * -half, pose * half});
  const btVector3 between = closest.onSegment - closest.onOther;
  const btScalar length = between.length();
  if (closest.distance < kSmallestCoreGap || length < kSmallestCoreGap) {
    return touch;
  }
  // From here length is at least kSmallestCoreGap, so it can divide the vector between the cores
  // to give a unit normal.
  touch.settled = true;
  // The surfaces overlap when the cores are closer than both radii together: radii of 0.5 and 0.25
  // touch at a gap of 0.7, but not at exactly 0.75.
  touch.touching = closest.distance < capsule.getMargin() + core->Radius();
  touch.normal = between / length;
  touch.point = closest.onOther + touch.normal * core->Radius();
  return touch;
}

}  // namespace bonk
