/*
 * Forwards the component's calls to the Bullet body that the physics scene holds for it. No Bullet
 * pointer is kept here: each call looks the body up again through the world's PhysicsWorld, and
 * without a body reads give zero or false and velocity writes do nothing. OnEnable and OnDisable
 * bracket the time the scene knows the component.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace bonk {

void RigidBody::Fields(FieldVisitor& v) {
  v.Field("mass", mass);
  v.Field("isKinematic", isKinematic);
  v.Field("useGravity", useGravity);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
  v.Field("constraints", constraints);
}

void RigidBody::OnEnable() {
  Physics().Scene().Register(*this);
}

void RigidBody::OnDisable() {
  // Unlike Physics(), this lookup is tested for null, and with no physics world there is nothing
  // to unregister from.
  if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) {
    physics->Scene().Unregister(*this);
  }
}

PhysicsWorld& RigidBody::Physics() const {
  return world().GetSystem<PhysicsWorld>();
}

glm::vec3 RigidBody::Velocity() const {
  const btRigidBody* body = Physics().Scene().BulletBody(*this);
  return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  btRigidBody* body = Physics().Scene().BulletBody(*this);
  if (!body || isKinematic) {
    return;
  }
  // The factor scales each world axis, so one at zero gains no speed: velocity (3, 5, 2) with
  // factor (1, 0, 1) becomes (3, 0, 2).
  body->setLinearVelocity(ToBullet(velocity) * body->getLinearFactor());
  // Bullet does not wake a body when its velocity is set, and a sleeping one would stay put.
  body->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
  const btRigidBody* body = Physics().Scene().BulletBody(*this);
  return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  btRigidBody* body = Physics().Scene().BulletBody(*this);
  if (!body || isKinematic) {
    return;
  }
  body->setAngularVelocity(ToBullet(velocity) * body->getAngularFactor());
  body->activate(true);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  Physics().Scene().AddForce(*this, force, mode, false);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  Physics().Scene().AddForce(*this, torque, mode, true);
}

void RigidBody::WakeUp() {
  if (btRigidBody* body = Physics().Scene().BulletBody(*this)) {
    body->activate(true);
  }
}

bool RigidBody::IsSleeping() const {
  const btRigidBody* body = Physics().Scene().BulletBody(*this);
  // A missing or kinematic body counts as awake, whatever Bullet's activation state says.
  return body && !isKinematic && !body->isActive();
}

}  // namespace bonk
