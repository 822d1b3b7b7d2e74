// The physics service of a world: a Bullet simulation fed from the scene's colliders and
// rigid bodies. Each fixed step it pushes moved static and kinematic poses, steps once, writes
// dynamic bodies back to their transforms, then sends trigger-stay and collision-enter
// reports. Obtain it with world.GetSystem<PhysicsWorld>().
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace bonk {

class Collider;
class PhysicsScene;
class RigidBody;
class World;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(float step) override;
  void SceneUnloading() override;

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // The nearest collider along the ray within maxDistance.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance,
                                    QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders whose shapes really overlap the sphere.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

  // Steps taken so far; a step is one Bullet step of the fixed step time.
  long StepCount() const;

  // The engine side, used by the physics components.
  PhysicsScene& Scene() { return *scene_; }

 private:
  std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace bonk
