/*
 * Ties a component's time in the world to the physics scene and answers where its shape stands.
 * Enabling registers the collider and disabling takes it out again, while the bounds are worked
 * out from the current transform and the scaled shape on each call, so no stored box has to follow
 * the object.
 */
#include "platform/physics/Collider.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace bonk {
namespace {

// Half-sizes of a box turned by rotation, along the world axes.
glm::vec3 TurnedExtents(const glm::quat& rotation, const glm::vec3& halfExtents) {
  const glm::mat3 turn = glm::mat3_cast(rotation);
  glm::vec3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    // A column of the matrix is one turned box axis, and the absolute parts add up to the farthest
    // corner. Half-sizes (1, 1, 1) turned 45 degrees about Z reach 0.707 + 0.707 = 1.414 along X.
    extents += glm::abs(turn[axis]) * halfExtents[axis];
  }
  return extents;
}

}  // namespace

void Collider::Fields(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("center", center);
}

void Collider::OnEnable() {
  world().GetSystem<PhysicsWorld>().Scene().Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) {
    physics->Scene().Unregister(*this);
  }
}

RigidBody* Collider::AttachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->Parent()) {
    RigidBody* body = t->gameObject().GetComponent<RigidBody>();
    // A body that is not registered is passed over and the search goes on upwards.
    if (body && body->IsRegistered()) {
      return body;
    }
  }
  return nullptr;
}

Bounds Collider::WorldBounds() const {
  const Transform& t = transform();
  const ColliderShape shape = ScaleShape(Shape(), t.LossyScale());
  const glm::quat rotation = t.Rotation();
  const glm::quat turn = StaysUpright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation;
  const glm::vec3 centre = t.Position() + rotation * shape.center;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return Bounds{centre, TurnedExtents(turn, shape.halfExtents)};
    case ColliderShape::Kind::Sphere:
      return Bounds{centre, glm::vec3(shape.radius)};
    case ColliderShape::Kind::Capsule: {
      glm::vec3 axis(0.0f);
      axis[shape.axis] = 1.0f;
      // Height 2 and radius 0.5 leave 0.5 on either side of the centre; a height below twice the
      // radius gives 0, a sphere.
      const float half = glm::max(0.0f, shape.height * 0.5f - shape.radius);
      return Bounds{centre, glm::abs(turn * axis) * half + glm::vec3(shape.radius)};
    }
    case ColliderShape::Kind::Convex: {
      if (shape.points.empty()) {
        return Bounds{centre, glm::vec3(0.0f)};
      }
      // Starts at a hull point, since the centre itself may lie outside the hull.
      Bounds box{centre + turn * shape.points.front(), glm::vec3(0.0f)};
      for (const glm::vec3& point : shape.points) {
        box.Encapsulate(centre + turn * point);
      }
      return box;
    }
  }
  return Bounds{centre, glm::vec3(0.0f)};
}

}  // namespace bonk
