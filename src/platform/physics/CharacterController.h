// An upright capsule that walks by sweep and slide: Move goes as far as the way is free and
// slides along what it meets. It counts as a collider for triggers and for other bodies.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace bonk {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  // Full height, caps included.
  float height = 2.0f;
  // Steepest ground, in degrees, that counts as floor; steeper faces act as walls.
  float slopeLimit = 45.0f;
  // Highest ledge the character climbs without being stopped.
  float stepOffset = 0.3f;
  // Gap kept between the capsule and what it stands on or leans against.
  float skinWidth = 0.08f;

  void Fields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
  bool HasShape(const ColliderShape& shape) const override;
  bool StaysUpright() const override { return true; }

  // Moves by motion (world units), stopping at solid colliders and sliding along them, and
  // writes the result to the transform. A disabled controller does not move.
  CollisionFlags Move(const glm::vec3& motion);
  // The last move was stopped from below.
  bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags Flags() const { return flags_; }

 private:
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace bonk
