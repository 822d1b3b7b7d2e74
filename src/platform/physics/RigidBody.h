// A body moved by the simulation (dynamic) or by its transform (kinematic). Its solid
// colliders, on its object and on children without a body of their own, form its shape.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace bonk {

class PhysicsWorld;

class RigidBody : public Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  // Linear and angular damping: the share of velocity lost per second, roughly.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  RigidbodyConstraints constraints;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about each world axis.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void SetConstraints(const RigidbodyConstraints& frozen) { constraints = frozen; }

  void WakeUp();
  bool IsSleeping() const;
  bool IsRegistered() const { return registered_; }
  // Given anew each time the physics scene takes it in.
  std::uint64_t RegistrationSerial() const { return registration_; }

 private:
  friend class PhysicsScene;
  PhysicsWorld& Physics() const;
  bool registered_ = false;
  std::uint64_t registration_ = 0;
};

}  // namespace bonk
