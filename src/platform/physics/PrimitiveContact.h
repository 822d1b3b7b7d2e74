// Exact closest points between two simple shapes, worked out in closed form: the contact of a
// pair of non-dynamic colliders needs no solver, so Bullet's manifolds are not needed for it.
#pragma once

#include <optional>

#include "platform/physics/Collision.h"
#include "platform/physics/PrimitiveShape.h"

namespace bonk {

class PrimitiveContact {
 public:
  // Where a comes closest to b, or goes deepest into it: the point on a's surface, the normal
  // from b towards a, and the distance between the surfaces (negative while they overlap).
  // Empty for two boxes, which are left to Bullet.
  static std::optional<ContactPoint> Between(const PrimitiveShape& a, const PrimitiveShape& b);
  // Whether the shapes overlap (Between's separation below zero), without working out where:
  // all a trigger needs.
  static bool Overlap(const PrimitiveShape& a, const PrimitiveShape& b);
  // A cheap test that never says yes for shapes less than reach apart: most pairs the
  // broadphase finds are near each other but not touching.
  static bool SurelyApart(const PrimitiveShape& a, const PrimitiveShape& b, float reach);
  // SurelyApart for two round shapes, from their middles and bounds alone.
  static bool BoundsApart(const glm::vec3& middleA, float boundA, const glm::vec3& middleB,
                          float boundB, float reach) {
    const glm::vec3 between = middleA - middleB;
    const float clear = boundA + boundB + reach;
    return glm::dot(between, between) > clear * clear;
  }

 private:
  static ContactPoint RoundRound(const PrimitiveShape& a, const PrimitiveShape& b);
  // From the round shape's side, or the box's when seenFromBox.
  static ContactPoint RoundBox(const PrimitiveShape& round, const PrimitiveShape& box,
                               bool seenFromBox);
};

}  // namespace bonk
