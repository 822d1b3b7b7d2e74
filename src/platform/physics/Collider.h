// Base of every collider: a solid shape that others bump into, or a trigger that reports what
// overlaps it. The component's enabled flag switches it on and off in the physics world.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace bonk {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Offset of the shape from the object's origin, in the object's local units.
  glm::vec3 center{0.0f};

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The nearest enabled rigid body on this object or above it, if any.
  RigidBody* AttachedRigidbody() const;
  // World-space box around the shape as it stands now.
  Bounds WorldBounds() const;

  virtual ColliderShape Shape() const = 0;
  // True when Shape() would equal shape; colliders with large shapes compare in place.
  virtual bool HasShape(const ColliderShape& shape) const { return Shape() == shape; }
  // Character capsules stand upright whatever their object's rotation.
  virtual bool StaysUpright() const { return false; }

  bool IsRegistered() const { return registered_; }
  // Given anew each time the physics scene takes it in.
  std::uint64_t RegistrationSerial() const { return registration_; }

 private:
  friend class PhysicsScene;
  bool registered_ = false;
  std::uint64_t registration_ = 0;
};

}  // namespace bonk
