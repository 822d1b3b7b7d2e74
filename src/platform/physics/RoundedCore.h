// A simple convex shape as Bullet's casts see it: a core (a point, a segment or a box) grown
// by a radius, the shape's collision margin. A box's margin is taken off its half extents and
// rounds its edges; a sphere is a point and a capsule a segment, both grown by their radius.
#pragma once

#include <LinearMath/btTransform.h>

#include <optional>

#include "platform/physics/ClosestPoints.h"

class btCollisionShape;

namespace bonk {

class RoundedCore {
 public:
  // Empty for any other kind of shape, and for scaled ones.
  static std::optional<RoundedCore> Of(const btCollisionShape& shape, const btTransform& pose);

  // The nearest points between segment and the core, in world space.
  ClosestPoints ClosestTo(const Segment& segment) const;
  btScalar Radius() const { return radius_; }

 private:
  enum class Kind { Segment, Box };

  RoundedCore(Kind kind, const btTransform& pose, const btVector3& extents, btScalar radius)
      : kind_(kind), pose_(pose), extents_(extents), radius_(radius) {}

  Kind kind_;
  btTransform pose_;
  // The box's half extents, or the segment's half length along each local axis.
  btVector3 extents_;
  btScalar radius_;
};

}  // namespace bonk
