// An enemy character: roams the arena, hunts other enemies and, by its difficulty, the player,
// strikes with its hammer when its prey is close or when it bumps into something, takes the
// points of whatever it kills and grows with them. A dead enemy is flattened, reported to its
// spawner, shrinks away and is hidden.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "enemies/AIDifficulty.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class AISpawner;
class AnimationManager;
class Camera;
class CapsuleCollider;
class ObjectScaler;
class PlayerController;
class PlayerDeath;
class RigidBody;
class SkinnedMeshRenderer;

class AIController : public Component {
 public:
  static constexpr float normalMoveSpeed = 3.6f;
  // Added to the speed when the enemy picks an enemy as prey, taken off after every kill.
  static constexpr float speedIncrease = 1.0f;
  // Roam targets lie in a disc of this radius around (kArenaCentreX, kRoamHeight, 0).
  static constexpr float kRoamRadius = 80.0f;
  static constexpr float kArenaCentreX = -120.0f;
  static constexpr float kRoamHeight = 3.0f;
  // Closer than this to its roam target, the enemy has arrived.
  static constexpr float kArrivalDistance = 3.0f;
  // A point counts as seen only this far ahead along the enemy's facing.
  static constexpr float kAheadThreshold = 3.0f;
  static constexpr float kHuntLimit = 4.0f;
  // Share of the remaining turn covered each frame.
  static constexpr float kTurnWeight = 0.2f;
  static constexpr float kHitWindow = 0.2f;
  static constexpr float kHitDistanceFactor = 0.5f;
  static constexpr float kMinHitDistance = 1.0f;
  static constexpr float kDeathLift = 0.35f;
  static constexpr float kDeadModelHeight = -1.0f;
  static constexpr float kHideDelay = 2.0f;
  static constexpr float kShrinkTime = 1.0f;
  static constexpr float kForwardGizmoLength = 2.0f;
  static constexpr float kTargetGizmoRadius = 1.0f;
  // Up to this many listed enemies, walking the list is quicker than filing them in the grid.
  static constexpr std::size_t kScanLimit = 64;

  // First, beside the component's own flags: every trigger-stay report of a crowd reads them,
  // and nearly all of them stop there.
  bool alive = true;
  // The hit window is open.
  bool kill = false;
  // Assigned by the spawner that created the enemy.
  Ref<AISpawner> papa;
  AIDifficulty difficulty = AIDifficulty::HarmLess;
  Ref<AnimationManager> anim;
  Ref<PlayerDeath> death;
  Ref<RigidBody> body;
  Ref<ObjectScaler> scaler;
  // The character model's renderer, for the visibility test.
  Ref<SkinnedMeshRenderer> rendered;
  Ref<CapsuleCollider> collider;
  float moveSpeed = 1.0f;
  float viewRadius = 10.0f;
  // The enemy being hunted; kept after its death until a kill of this enemy's own.
  Ref<AIController> target;
  // The player is being hunted.
  bool player = false;
  glm::vec3 targetPosition{0.0f};
  // Still heading for the first roam target: no hunting yet.
  bool first = false;
  bool move = false;
  int points = 0;
  // Seconds spent on the current hunt.
  float followTime = 0.0f;
  // The strike routine; after a death during a strike it keeps the stopped routine's handle.
  RoutineHandle killAnimation;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerStay(Collider& other) override;
  void OnDrawGizmos(Gizmos& gizmos) override;
  void Fields(FieldVisitor& visitor) override;

  // Only the first call of a life does anything: a second one would report the death twice.
  void Die();
  // Dies and hands over every point the enemy held.
  int DieAndGivePoints();
  // Sends the enemy towards a new roam target; a hunt under way is kept. A dead enemy takes
  // the flags but neither walks nor plays the walk clip.
  void SetOnRandomPath();
  // True while the enemy is alive and off screen: the arrows point at such enemies.
  bool IsVisible(const Camera& camera) const;

  bool IsMove() const { return move; }
  // Walks with the walk clip, or stands with the animation stopped; a dead enemy stands.
  void SetIsMove(bool value);
  int Points() const { return points; }
  bool Alive() const { return alive; }
  const Ref<AIController>& Target() const { return target; }
  // The player's transform while hunting the player, else the hunted enemy's; null when
  // there is no prey.
  Transform* targetTransform() const;
  // How close the prey must be for a strike; grows with the enemy's size.
  float HitDistance() const;
  void setRenderer(SkinnedMeshRenderer& renderer);

  // The enemy the target search would choose: the earliest in the spawner's list that is
  // alive, not this one, and in sight (InRange). Through the spawner's grid of enemies when
  // the list is longer than kScanLimit.
  AIController* FirstEnemyInSight() const;
  // The same answer by walking the whole list: the rule itself, and the check of the grid.
  AIController* FirstEnemyInSightByScan() const;

 private:
  friend class AISpawner;

  // The sighting rule of InRange, from a given place and facing.
  bool Sees(const glm::vec3& own, const glm::vec3& facing, const glm::vec3& position) const;
  // The spawner's player; a missing one is named in the error.
  PlayerController& Player() const;
  void SelectARandomPosition();
  void LookForTarget();
  bool CheckForPlayer();
  bool InRange(const glm::vec3& position) const;
  void Move();
  glm::quat GetLookRotation(const Transform& prey) const;
  void StartStrike();
  bool IsStriking() const;
  void KillThePlayer();
  void KillTheTarget(AIController& t);
  void TargetKilled(int gained);
  void SetNewPosition();
  Routine PlayKillAnimation();
  Routine HideTheEnemy();

  // Where the spawner's grid files this enemy; set by the spawner.
  std::size_t searchEntry_ = static_cast<std::size_t>(-1);
};

}  // namespace bonk
