/*
 * Exposes a controller's settings as fields and passes its moves on to the physics scene, keeping
 * the returned flags for IsGrounded to read.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace bonk {

void CharacterController::Fields(FieldVisitor& v) {
  v.Field("center", center);
  v.Field("radius", radius);
  v.Field("height", height);
  v.Field("slopeLimit", slopeLimit);
  v.Field("stepOffset", stepOffset);
  v.Field("skinWidth", skinWidth);
}

ColliderShape CharacterController::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = center;
  shape.radius = radius;
  shape.height = height;
  // The axis is fixed to Y here and in HasShape; the two must agree for an unchanged controller to
  // match its shape.
  shape.axis = 1;
  return shape;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  if (!IsActiveAndEnabled()) {
    // flags_ is left alone, so IsGrounded goes on answering from the last move that was carried
    // out.
    return CollisionFlags::None;
  }
  flags_ = world().GetSystem<PhysicsWorld>().Scene().MoveCharacter(*this, motion);
  return flags_;
}

bool CharacterController::HasShape(const ColliderShape& shape) const {
  return shape == PlainShape{.kind = ColliderShape::Kind::Capsule,
                             .center = center,
                             .radius = radius,
                             .height = height,
                             .axis = 1};
}

}  // namespace bonk
