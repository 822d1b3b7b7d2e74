/*
 * Reduces a Bullet shape to a core and a radius, then finds the core point nearest a world-space
 * segment. Of picks the kind of core, and ClosestTo uses it to choose between the segment and box
 * routines.
 */
#include "platform/physics/RoundedCore.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/SegmentBoxClosest.h"
#include "platform/physics/SegmentSegmentClosest.h"

namespace bonk {

std::optional<RoundedCore> RoundedCore::Of(const btCollisionShape& shape, const btTransform& pose) {
  // The comparison is exact, so even a slight scaling gives an empty result.
  if (!(shape.getLocalScaling() == btVector3(1.0f, 1.0f, 1.0f))) {
    return std::nullopt;
  }
  const btScalar margin = shape.getMargin();
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      return RoundedCore(Kind::Box, pose, box.getHalfExtentsWithoutMargin(), margin);
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return RoundedCore(Kind::Segment, pose, btVector3(0.0f, 0.0f, 0.0f), margin);
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 half(0.0f, 0.0f, 0.0f);
      // Bullet's half height leaves out the round caps: a capsule with half height 0.5 along Y has
      // its core from -0.5 to 0.5.
      half[capsule.getUpAxis()] = capsule.getHalfHeight();
      return RoundedCore(Kind::Segment, pose, half, margin);
    }
    default:
      return std::nullopt;
  }
}

ClosestPoints RoundedCore::ClosestTo(const Segment& segment) const {
  if (kind_ == Kind::Segment) {
    // For a sphere both ends fall on the pose's origin.
    const Segment core{pose_ * -extents_, pose_ * extents_};
    return SegmentSegmentClosest(segment, core);
  }
  // In the box's own frame, where it lies along the axes.
  const Segment local{pose_.invXform(segment.start), pose_.invXform(segment.end)};
  ClosestPoints closest = SegmentBoxClosest(local, extents_);
  // Only the points need mapping back, as a rigid pose leaves the distance unchanged.
  closest.onSegment = pose_ * closest.onSegment;
  closest.onOther = pose_ * closest.onOther;
  return closest;
}

}  // namespace bonk
