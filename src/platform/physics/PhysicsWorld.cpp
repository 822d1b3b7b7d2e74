/*
 * Forwards each physics call to the one PhysicsScene it owns, so that callers of PhysicsWorld need
 * neither the scene's header nor Bullet's types.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsScene.h"

namespace bonk {

// The scene keeps a reference to world, not a copy, so world must outlive this object.
PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<PhysicsScene>(world)) {}

// Defined here because deleting the scene needs its complete type, which PhysicsScene.h supplies.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float step) {
  scene_->Step(step);
}

void PhysicsWorld::SceneUnloading() {
  scene_->SceneUnloading();
}

glm::vec3 PhysicsWorld::Gravity() const {
  return scene_->Gravity();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  scene_->SetGravity(gravity);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, QueryTriggers triggers) {
  return scene_->Raycast(origin, direction, maxDistance, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   QueryTriggers triggers) {
  return scene_->OverlapSphere(center, radius, triggers);
}

// Reads a counter that starts at 0; asking does not sync or step the scene.
long PhysicsWorld::StepCount() const {
  return scene_->StepCount();
}

}  // namespace bonk
