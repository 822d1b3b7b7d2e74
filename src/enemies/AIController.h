// An enemy character: starting and stopping its walk, its points, its death and its
// disappearance afterwards.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class AISpawner;
class AnimationManager;
class CapsuleCollider;
class ObjectScaler;
class PlayerDeath;
class RigidBody;
class SkinnedMeshRenderer;

class AIController : public Component {
 public:
  static constexpr float normalMoveSpeed = 3.6f;
  // Roam targets lie in a disc of this radius around (kArenaCentreX, kRoamHeight, 0).
  static constexpr float kRoamRadius = 80.0f;
  static constexpr float kArenaCentreX = -120.0f;
  static constexpr float kRoamHeight = 3.0f;
  static constexpr float kDeathLift = 0.35f;
  static constexpr float kDeadModelHeight = -1.0f;
  static constexpr float kHideDelay = 2.0f;

  Ref<AISpawner> papa;
  Ref<AnimationManager> anim;
  Ref<PlayerDeath> death;
  Ref<RigidBody> body;
  Ref<ObjectScaler> scaler;
  Ref<SkinnedMeshRenderer> rendered;
  Ref<CapsuleCollider> collider;
  float moveSpeed = 1.0f;
  float viewRadius = 10.0f;
  glm::vec3 targetPosition{0.0f};
  bool first = false;
  bool alive = true;
  bool move = false;
  bool kill = false;
  int points = 0;
  RoutineHandle killAnimation;

  void OnFirstFrame() override;
  void Fields(FieldVisitor& visitor) override;

  void Die();
  // Sends the enemy towards a new roam target; a hunt under way is kept.
  void SetOnRandomPath();
  bool IsMove() const { return move; }
  // Walks with the walk clip, or stands with the animation stopped.
  void SetIsMove(bool value);
  int Points() const { return points; }
  bool Alive() const { return alive; }

 private:
  void SelectARandomPosition();
  void SetNewPosition();
  Routine HideTheEnemy();
};

}  // namespace bonk
