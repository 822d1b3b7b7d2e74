// Whether a capsule standing still overlaps one object, for boxes, spheres, capsules and
// compounds of one such part, from exact distances between their cores. Anything else, and
// cores that overlap, are left to Bullet's contact test.
#pragma once

#include <LinearMath/btTransform.h>

class btCapsuleShape;
class btCollisionObject;

namespace bonk {

struct CapsuleTouch {
  // False when the caller must ask Bullet instead.
  bool settled = false;
  bool touching = false;
  // The compound's part that is touched, -1 for a plain shape.
  int part = -1;
  // On the surface of the object, and pointing out of it towards the capsule.
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

CapsuleTouch CapsuleObjectTouch(const btCapsuleShape& capsule, const btTransform& pose,
                                const btCollisionObject& object);

}  // namespace bonk
