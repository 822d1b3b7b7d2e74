// A capsule moved along a straight line without turning, against one rounded core, stepped
// forward the way Bullet's continuous cast does, but on exact distances: each step moves by
// the gap over the speed towards the nearest point, until the gap is under a millimetre.
#pragma once

#include "platform/physics/ClosestPoints.h"
#include "platform/physics/RoundedCore.h"

namespace bonk {

struct CapsuleCastResult {
  enum class Outcome {
    Miss,
    Hit,
    // The cores overlap at some step: only a penetration solver can say which way is out.
    Unsure,
  };
  Outcome outcome = Outcome::Miss;
  btScalar fraction = 1.0f;
  // Points out of the core, towards the capsule.
  btVector3 normal{0.0f, 0.0f, 0.0f};
  // On the rounded surface of what was hit.
  btVector3 point{0.0f, 0.0f, 0.0f};
};

// axis is the capsule's core at the start of the move; it moves by delta.
CapsuleCastResult CapsuleCast(const Segment& axis, btScalar radius, const btVector3& delta,
                              const RoundedCore& target);

}  // namespace bonk
