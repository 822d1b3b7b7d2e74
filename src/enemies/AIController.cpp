/*
 * Runs one enemy. OnFrame steps it towards its prey or roam target, then looks for prey once a
 * first roam target has been reached. Close prey or a bump starts the strike routine, which stops
 * the walk and opens `kill` for a short window; OnTriggerStay does harm only in that window. A
 * victim's points come back through TargetKilled, and the growth they bring follows when the
 * window closes. `alive` is checked along the way because calls can still reach a corpse. The
 * spawner in `papa` supplies the player, the enemy list and the search grid, and is told of moves
 * and of the death.
 */
#include "enemies/AIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "enemies/AISpawner.h"
#include "enemies/EnvObject.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/AnimationManager.h"
#include "player/ObjectScaler.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "shop/ShopDisplay.h"
#include "util/Extension.h"
#include "util/Utility.h"

namespace bonk {
namespace {

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kSightSlack = 1e-4f;

// The template and the spawner must set these; an empty one gets a message naming it.
template <class T>
T& Required(const Ref<T>& ref, const Component& owner, std::string_view what) {
  if (T* found = ref.Get()) {
    return *found;
  }
  throw std::runtime_error(fmt::format("{}: {} is empty", owner.gameObject().Path(), what));
}

}  // namespace

PlayerController& AIController::Player() const {
  const AISpawner& spawner = Required(papa, *this, "AIController.papa");
  return Required(spawner.controller, spawner, "AISpawner.controller");
}

void AIController::Fields(FieldVisitor& visitor) {
  visitor.Field("difficulty", difficulty);
  visitor.Field("anim", anim);
  visitor.Field("death", death);
  visitor.Field("body", body);
  visitor.Field("scaler", scaler);
  visitor.Field("rendered", rendered);
  visitor.Field("collider", collider);
  visitor.Field("moveSpeed", moveSpeed);
  visitor.Field("viewRadius", viewRadius);
}

void AIController::OnFirstFrame() {
  // Replaces whatever speed the template stored, so normalMoveSpeed sets the roaming pace.
  moveSpeed = normalMoveSpeed;
  // `anim` must be assigned before the first frame; the spawner does this right after creating the
  // enemy.
  AnimationManager& clips = Required(anim, *this, "AIController.anim");
  const ShopDisplay& held = Required(clips.display, clips, "AnimationManager.display");
  // The held item does not collide.
  if (auto* box = held.gameObject().GetComponent<BoxCollider>()) {
    box->SetEnabled(false);
  }
  // An enemy without kills is still worth one point to its killer.
  points = 1;
  first = true;
  alive = true;
  SelectARandomPosition();
}

void AIController::OnFrame() {
  // A corpse stays where it fell, even when the level start or a revival sets it moving.
  if (!alive) {
    return;
  }
  if (move) {
    Move();
  }
  // Runs after the step, so sight is judged from the new place, and also while a strike holds the
  // enemy still.
  if (!first) {
    LookForTarget();
  }
}

void AIController::SelectARandomPosition() {
  const glm::vec3 v = Utility::RandomVector(kRoamRadius);
  // The random height is dropped: every roam target lies on the arena's disc.
  targetPosition = {v.x + kArenaCentreX, kRoamHeight, v.z};
}

// One prey at a time: a hunt under way is not given up for a nearer enemy or for the player. When
// free, the enemy tries the player before other enemies.
void AIController::LookForTarget() {
  // A dead prey still counts until a kill of this enemy's own clears it.
  if (target || player) {
    return;
  }
  if (CheckForPlayer()) {
    return;
  }
  if (AIController* prey = FirstEnemyInSight()) {
    target = prey;
    moveSpeed += speedIncrease;
    followTime = 0.0f;
  }
}

AIController* AIController::FirstEnemyInSightByScan() const {
  const std::vector<Ref<AIController>>& candidates = Required(papa, *this, "AIController.papa").ais;
  const glm::vec3 own = transform().Position();
  const glm::vec3 facing = transform().Forward();
  for (const Ref<AIController>& candidate : candidates) {
    AIController* other = candidate.Get();
    if (!other || other == this) {
      continue;
    }
    if (Sees(own, facing, other->transform().Position()) && other->alive) {
      return other;
    }
  }
  return nullptr;
}

AIController* AIController::FirstEnemyInSight() const {
  AISpawner& spawner = Required(papa, *this, "AIController.papa");
  // An endless sight reaches past any grid.
  if (viewRadius == std::numeric_limits<float>::infinity() || spawner.ais.size() <= kScanLimit) {
    return FirstEnemyInSightByScan();
  }
  const EnemyGrid& grid = spawner.SearchGrid();
  const std::vector<Ref<AIController>>& candidates = spawner.ais;
  const glm::vec3 own = transform().Position();
  const glm::vec3 facing = transform().Forward();
  // Widened a little: a point whose rounded distance is within sight may lie a hair beyond.
  const float reach = viewRadius * (1.0f + kSightSlack);
  // With a view radius of 10 the grid is asked for points up to 10.001 away, and the test below
  // then applies the exact sighting rule, so the wider reach lets nobody extra in. Entries are
  // list positions, so the lowest match is the enemy the scan would meet first.
  const std::size_t first = grid.LowestNear(own, reach, [&](std::size_t entry) {
    const AIController* other = candidates[entry].Get();
    return other && other != this && Sees(own, facing, other->transform().Position()) &&
           other->alive;
  });
  return first == EnemyGrid::kNone ? nullptr : candidates[first].Get();
}

bool AIController::CheckForPlayer() {
  if (difficulty == AIDifficulty::HarmLess) {
    return false;
  }
  const PlayerController& prey = Player();
  if (!prey.alive) {
    return false;
  }
  const glm::vec3 own = transform().Position();
  const glm::vec3 at = prey.transform().Position();
  bool seen = false;
  if (difficulty == AIDifficulty::MightKillYou) {
    const glm::vec3 facing =
        Required(collider, *this, "AIController.collider").transform().Forward();
    // Asks the ahead test of two facings: InRange uses the enemy's own, the second term the
    // collider's. The vector here runs from player to enemy, hence the minus sign: a player 5
    // units straight ahead gives -5, which is below -3 and counts, while one 2 units ahead gives
    // -2 and does not.
    seen = InRange(at) && glm::dot(own - at, facing) < -kAheadThreshold;
  } else if (difficulty == AIDifficulty::Brutal) {
    seen = glm::distance(own, at) <= viewRadius;
  }
  if (!seen) {
    return false;
  }
  player = true;
  followTime = 0.0f;
  return true;
}

bool AIController::InRange(const glm::vec3& position) const {
  return Sees(transform().Position(), transform().Forward(), position);
}

// Ahead is measured along the facing, not as an angle. With a unit facing and a view radius of 10,
// a point 5 ahead and 8 to the side is seen (5 > 3, distance about 9.4), but one 2 ahead and 2 to
// the side is not, though it is nearer.
bool AIController::Sees(const glm::vec3& own, const glm::vec3& facing,
                        const glm::vec3& position) const {
  const bool ahead = glm::dot(position - own, facing) > kAheadThreshold;
  return ahead && glm::distance(own, position) <= viewRadius;
}

void AIController::Move() {
  Transform& own = transform();
  const glm::vec3 position = own.Position();
  glm::quat look;

  const bool huntingEnemy = target && target->alive;
  if (huntingEnemy || player) {
    // If `player` is false, the test above has proved that `target` is set and alive, so it is
    // dereferenced without a check.
    const Transform& prey = player ? Player().transform() : target->transform();
    const float d2 = glm::distance(position, prey.Position());
    look = GetLookRotation(prey);
    // IsStriking is asked as well as `move` being off during a strike, because SetIsMove or
    // SetOnRandomPath can set the enemy walking again before the routine ends.
    if (d2 < HitDistance() && !kill && !IsStriking()) {
      StartStrike();
    } else {
      // Counts the frames of a hunt in which no strike begins. At 0.02 s a frame the prey is given
      // up after about 200 of them; `look` still points at it for this one frame.
      followTime += Time::deltaTime;
      if (followTime >= kHuntLimit) {
        target.Reset();
        player = false;
        SelectARandomPosition();
      }
    }
  } else {
    // Towards the roam target as it was before a new one is picked.
    look = LookRotation(targetPosition - position, kWorldUp);
    // Speed left over from a hunt ends with the first roaming step.
    moveSpeed = normalMoveSpeed;
    followTime = 0.0f;
    if (glm::distance(position, targetPosition) < kArrivalDistance) {
      first = false;
      SelectARandomPosition();
    }
  }

  // The step of this frame is taken even when a strike has just begun. The turn is worked out
  // first: reading the rotation after the step would recompute the whole moved transform.
  const glm::quat turned = Lerp(own.Rotation(), look, kTurnWeight);
  // Forward is read before the turn is applied, so the step follows the old facing and the new one
  // counts from the next frame. At 3.6 units a second and 0.02 s the step is 0.072 units. The turn
  // weight is per frame, not per second: of a 90 degree turn about 72 degrees remain after one
  // frame.
  own.SetPositionAndRotation(position + own.Forward() * moveSpeed * Time::deltaTime, turned);
  // Searches later in the frame must find this enemy where it now stands.
  if (AISpawner* spawner = papa.Get()) {
    spawner->EnemyMoved(*this);
  }
}

// The height difference is dropped, so the enemy turns about the vertical axis only and stays
// upright before higher or lower prey.
glm::quat AIController::GetLookRotation(const Transform& prey) const {
  const glm::vec3 own = transform().Position();
  const glm::vec3 at = prey.Position();
  return LookRotation({at.x - own.x, 0.0f, at.z - own.z}, kWorldUp);
}

// Both callers first make sure that no strike is running. A second routine would overwrite the
// handle, and Die could then stop only the newer one.
void AIController::StartStrike() {
  move = false;
  anim->StopAnimation();
  killAnimation = StartRoutine(PlayKillAnimation());
}

bool AIController::IsStriking() const {
  // The handle alone proves nothing, since after a death it still names a stopped routine.
  return killAnimation && IsRoutineRunning(killAnimation);
}

void AIController::OnCollisionEnter(const Collision& collision) {
  Transform& other = collision.transform();
  const GameObject& touched = other.gameObject();
  const bool isPlayer = touched.CompareTag(StringManager::TAG_PLAYER);
  if (!isPlayer && !touched.CompareTag(StringManager::TAG_AI) &&
      !touched.CompareTag(StringManager::TAG_ENV_OBJ)) {
    return;
  }
  if (difficulty == AIDifficulty::HarmLess && isPlayer) {
    SelectARandomPosition();
    return;
  }
  if (kill || IsStriking()) {
    return;
  }
  // Turns all the way at once: StartStrike switches `move` off, so Move would not finish a gradual
  // turn.
  transform().SetRotation(GetLookRotation(other));
  StartStrike();
}

// Stay reports repeat while colliders overlap, so a victim already inside when the window opens is
// hit too.
void AIController::OnTriggerStay(Collider& other) {
  if (!kill) {
    return;
  }
  GameObject& hit = other.gameObject();
  if (hit.CompareTag(StringManager::TAG_PLAYER) && difficulty != AIDifficulty::HarmLess) {
    KillThePlayer();
    return;
  }
  // A dead enemy kills nobody, so no victim is looked up: one that died within its hit
  // window still holds kill.
  if (alive && hit.CompareTag(StringManager::TAG_AI)) {
    if (AIController* victim = hit.GetComponent<AIController>(); victim && victim != this) {
      KillTheTarget(*victim);
    }
  }
  if (hit.CompareTag(StringManager::TAG_ENV_OBJ)) {
    if (EnvObject* scenery = hit.GetComponent<EnvObject>()) {
      scenery->ExplodeTheObject();
    }
  }
}

void AIController::KillThePlayer() {
  PlayerController& prey = Player();
  if (alive && prey.alive) {
    TargetKilled(prey.DieWithPoints());
  }
}

// The same victim can be reported several times in one window; DieAndGivePoints clears its
// `alive`, so only the first report pays.
void AIController::KillTheTarget(AIController& t) {
  // A dead killer kills nobody, and a dead victim has no points left to give.
  if (alive && t.alive) {
    TargetKilled(t.DieAndGivePoints());
  }
}

void AIController::TargetKilled(int gained) {
  // A kill ends the hunt even when the victim was not the prey.
  target.Reset();
  // Only counted here. An enemy with 1 point that kills victims worth 1 and 3 in one window
  // reaches 5, and PlayKillAnimation then scales it once.
  points += gained;
  moveSpeed -= speedIncrease;
  player = false;
}

Routine AIController::PlayKillAnimation() {
  co_await WaitSeconds(anim->PlaySmash());
  kill = true;
  co_await WaitSeconds(kHitWindow);
  kill = false;
  const float liftTime = anim->PlayLiftHammer();
  if (alive) {
    // Grows to match the points won during the window.
    scaler->ScaleObject(points, 1.0f, liftTime);
  }
  co_await WaitSeconds(liftTime);
  SetIsMove(alive);
  killAnimation = {};
}

int AIController::DieAndGivePoints() {
  const int held = points;
  Die();
  points = 0;
  return held;
}

void AIController::Die() {
  if (!alive) {
    return;
  }
  move = false;
  Required(anim, *this, "AIController.anim").StopAnimation();
  // Cleared before the spawner is told, so whoever hears the death report already finds this enemy
  // dead.
  alive = false;
  // With its collider off, a body left free could sink through the floor.
  Required(body, *this, "AIController.body").constraints = RigidbodyConstraints::FreezeAll();
  Required(collider, *this, "AIController.collider").SetEnabled(false);
  Required(scaler, *this, "AIController.scaler").StopScaling();
  Required(death, *this, "AIController.death").Die();
  Required(rendered, *this, "AIController.rendered").castShadows = false;
  SetNewPosition();
  Required(papa, *this, "AIController.papa").ReportingADeath();
  StartRoutine(HideTheEnemy());
  // A strike left running would go on to open the hit window and play its clips on a corpse.
  if (killAnimation) {
    StopRoutine(killAnimation);
  }
}

// The root is raised relative to where it stands, while the model's height is set outright, so a
// second call would lift the root again. Die's check of `alive` keeps it to one call.
void AIController::SetNewPosition() {
  Transform& own = transform();
  own.SetLocalPosition(own.LocalPosition() + glm::vec3(0.0f, kDeathLift, 0.0f));
  Transform& model = anim->transform();
  const glm::vec3 modelPosition = model.LocalPosition();
  model.SetLocalPosition({modelPosition.x, kDeadModelHeight, modelPosition.z});
}

Routine AIController::HideTheEnemy() {
  co_await WaitSeconds(kHideDelay);
  // Read once, after Die has stopped the scaler. Each step scales this size rather than the
  // current one, which makes the shrinking even: 75% is left after a quarter of kShrinkTime.
  const glm::vec3 s = transform().LocalScale();
  float t = 0.0f;
  for (;;) {
    transform().SetLocalScale(s * (1.0f - Clamp01(t / kShrinkTime)));
    t += Time::deltaTime;
    co_await EndOfFrame();
    if (t > kShrinkTime) {
      Extension::Close(*this);
      co_return;
    }
  }
}

void AIController::SetOnRandomPath() {
  move = true;
  // Puts off the search for new prey until a roam target has been reached again.
  first = true;
  if (alive) {
    Required(anim, *this, "AIController.anim").PlayWalk();
  }
  SelectARandomPosition();
}

void AIController::SetIsMove(bool value) {
  move = value;
  AnimationManager& clips = Required(anim, *this, "AIController.anim");
  if (value && alive) {
    clips.PlayWalk();
  } else {
    clips.StopAnimation();
  }
}

bool AIController::IsVisible(const Camera& camera) const {
  if (!alive) {
    return false;
  }
  return !Utility::IsVisibleFrom(Required(rendered, *this, "AIController.rendered"), camera);
}

Transform* AIController::targetTransform() const {
  if (player) {
    // Unlike Player(), this gives null instead of an error when the spawner or the player is
    // missing.
    const AISpawner* spawner = papa.Get();
    const PlayerController* prey = spawner ? spawner->controller.Get() : nullptr;
    return prey ? &prey->transform() : nullptr;
  }
  const AIController* prey = target.Get();
  return prey ? &prey->transform() : nullptr;
}

float AIController::HitDistance() const {
  // The length is that of the whole scale vector: at scale 1 it is about 1.73, half of which is
  // 0.87, so the minimum of 1 applies; at scale 2 the distance is about 1.73.
  return std::max(kMinHitDistance, kHitDistanceFactor * glm::length(transform().LocalScale()));
}

void AIController::setRenderer(SkinnedMeshRenderer& renderer) {
  rendered = renderer;
}

void AIController::OnDrawGizmos(Gizmos& gizmos) {
  const Transform& own = transform();
  const glm::vec3 position = own.Position();
  gizmos.SetColor(kRed);
  // Shows only the distance limit of sight; the ahead test is not drawn.
  gizmos.DrawWireSphere(position, viewRadius);
  gizmos.DrawLine(position, position + own.Forward() * kForwardGizmoLength);
  gizmos.DrawSphere(targetPosition, kTargetGizmoRadius);
}

}  // namespace bonk
