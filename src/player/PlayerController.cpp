/*
 * Drives a character through a repeating cycle of walking, swinging, hitting and growing. The
 * frame callback starts a swing, the physics step feeds joystick axes to PlayerMovement, and
 * PuffAndShake opens the hit window in which OnTriggerStay may kill and score. The flags alive,
 * move, kill and gameComplete are the shared state by which these callbacks and routines take
 * turns. SetAnimationManager must run before input is handled, and gameComplete starts true and
 * has to be cleared from outside before play. Winning and dying both stop movement at once and
 * bring up their screen after a delay.
 */
#include "player/PlayerController.h"

#include <array>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "camera_hud/CameraFollow.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "enemies/EnvObject.h"
#include "enemies/RewardCoins.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShakeTween.h"
#include "platform/ui/UiSystem.h"
#include "player/AnimationManager.h"
#include "player/ObjectScaler.h"
#include "player/PlayerDeath.h"
#include "shop/ShopDisplay.h"
#include "util/Extension.h"
#include "util/SoundManager.h"

namespace bonk {
namespace {

// One name for each AxesInputType value, in the order of the enum's numbers; a new value needs its
// name at the same position.
constexpr std::array<std::string_view, 3> kAxesInputTypeNames = {"GetAxis", "BindAxes",
                                                                 "Broadcasting"};
const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

GameManager& Manager() {
  if (!GameManager::instance) {
    throw std::logic_error("PlayerController: the scene has no GameManager");
  }
  return *GameManager::instance;
}

// A scene without a sound manager plays nothing.
SoundManager* Sounds() {
  return SoundManager::instance.Get();
}

}  // namespace

// The argument's value is ignored; its type alone picks this overload.
std::span<const std::string_view> EnumNames(PlayerController::AxesInputType) {
  return kAxesInputTypeNames;
}

void PlayerController::OnCreate() {
  // The player itself counts as one point, which is why the win test in OnPlayerGetPoints asks for
  // more points than there are enemies.
  points = 1;
  alive = true;
  move = false;
  myTransform = transform();
  controller = gameObject().GetComponent<CharacterController>();
}

// The members anim, myTransform and controller are left out because OnCreate and
// SetAnimationManager fill them at run time.
void PlayerController::Fields(FieldVisitor& visitor) {
  visitor.Field("axesInputType", axesInputType);
  visitor.Field("death", death);
  visitor.Field("speed", speed);
  visitor.Field("scaler", scaler);
  visitor.Field("camFollow", camFollow);
  visitor.Field("camerePos", camerePos);
  visitor.Field("rigidbody", rigidbody);
  visitor.Field("collider", collider);
  visitor.Field("particle", particle);
  visitor.Field("winParticle", winParticle);
}

void PlayerController::OnFrame() {
  // All three flags are tested because PuffAndShake turns move on again after the hit window even
  // if the player won or died during it.
  if (!alive || !move || gameComplete) {
    return;
  }
  if (Input::GetPointerDown()) {
    anim->PlayWalk();
  }
  if (Input::GetKeyDown(Key::S)) {
    OnPlayerGetPoints(-1);
  }
  // Lifting the finger is what swings the hammer; a tap on a control is not a swing.
  if (Input::GetPointerUp() && alive && !UiSystem::PointerOverUi()) {
    SwingHammer();
  }
}

void PlayerController::OnPhysicsStep() {
  if (!move || gameComplete) {
    return;
  }
  // In this mode the joystick calls BindPlayerAxes itself, so the step only has to register once.
  // While no joystick is found, binded stays false and the search repeats on the next step.
  if (axesInputType == AxesInputType::BindAxes) {
    if (binded) {
      return;
    }
    Joystick* joystick = FindJoystick();
    if (!joystick) {
      return;
    }
    joystick->Register(this, &PlayerController::BindPlayerAxes);
    boundJoystick_ = joystick;
    binded = true;
    return;
  }
  // Switching away from BindAxes only lets go in this step; polling starts with the next.
  if (binded) {
    if (boundJoystick_) {
      boundJoystick_->Unregister(this, &PlayerController::BindPlayerAxes);
    }
    boundJoystick_.Reset();
    binded = false;
    return;
  }
  // Broadcasting matches neither branch, so in that mode movement comes only from outside calls to
  // BindPlayerAxes or PlayerMovement.
  if (axesInputType == AxesInputType::GetAxis) {
    if (const Joystick* joystick = FindJoystick()) {
      PlayerMovement(joystick->Horizontal(), joystick->Vertical());
    }
  }
}

// Runs for colliders that stay inside the trigger, so an enemy already standing there when the
// window opens is hit too, without having to enter anew.
void PlayerController::OnTriggerStay(Collider& other) {
  if (!kill) {
    return;
  }
  GameObject& hit = other.gameObject();
  if (hit.CompareTag(StringManager::TAG_AI)) {
    // A dead enemy's other colliders may still overlap; its points were taken already.
    AIController* enemy = hit.GetComponent<AIController>();
    if (enemy && enemy->Alive()) {
      enemy->Die();
      OnPlayerGetPoints(enemy->Points());
    }
  }
  if (hit.CompareTag(StringManager::TAG_ENV_OBJ)) {
    if (EnvObject* scenery = hit.GetComponent<EnvObject>()) {
      scenery->ExplodeTheObject();
    }
  }
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
  GameObject& touched = collision.gameObject();
  if (!touched.CompareTag(StringManager::TAG_OBSTACLES)) {
    return;
  }
  // Coins share the obstacle tag with other objects, so the component is what tells a coin from a
  // plain obstacle.
  RewardCoins* coin = touched.GetComponent<RewardCoins>();
  if (!coin) {
    return;
  }
  if (SoundManager* sounds = Sounds()) {
    sounds->PlayCoinCollectSound();
  }
  coin->Dissolve();
  PlayerData::AddCoins(coin->rewardPrise);
}

// Links the two objects in both directions. Swings, touch handling and death all use anim without
// a null check, so this has to come first.
void PlayerController::SetAnimationManager(AnimationManager& manager) {
  anim = manager;
  manager.controller = this;
  if (auto* box = manager.display->gameObject().GetComponent<BoxCollider>()) {
    box->SetEnabled(false);
  }
}

void PlayerController::OnPlayerGetPoints(int i) {
  points += i;
  // With 5 enemies in total, 5 points are not yet a win and 6 are: the starting point plus one for
  // each enemy.
  if (points <= Manager().aiSpawner->TotalAICount()) {
    return;
  }
  // Every point of the level is the player's, so every enemy is dead.
  move = false;
  gameComplete = true;
  if (SoundManager* sounds = Sounds()) {
    sounds->PlayWinDanceSound();
  }
  // The win is usually scored inside the hit window, so PuffAndShake is still running here; it
  // sees gameComplete afterwards and starts the dance.
  Invoke(&PlayerController::ShowWinScreen, kWinScreenDelay);
  for (const Ref<ParticleSystem>& effect : winParticle) {
    effect->loop = true;
    effect->Play();
  }
  camFollow->SetCameraForPlayerDance(*camerePos);
}

int PlayerController::DieWithPoints() {
  // Only one death per life: a second one would report the loss twice.
  if (!alive) {
    return 0;
  }
  const int held = points;
  alive = false;
  move = false;
  collider->SetEnabled(false);
  rigidbody->constraints = RigidbodyConstraints::FreezeAll();
  // A running growth would overwrite the flattened scale.
  scaler->scaling = false;
  // ScalePlayer empties the handle when it finishes, so only a growth still under way is stopped.
  if (scaleRoutine && IsRoutineRunning(scaleRoutine)) {
    StopRoutine(scaleRoutine);
  }
  death->Die();
  anim->StopAnimation();
  anim->PlayerDied();
  points = 0;
  Invoke(&PlayerController::OpenLevelendScreen, kLoseScreenDelay);
  return held;
}

// Movement comes back through StartMove a moment later, not here. The points stay as DieWithPoints
// left them.
void PlayerController::Revive() {
  death->Revive();
  alive = true;
  anim->RevivePlayer();
  collider->SetEnabled(true);
  Invoke(&PlayerController::StartMove, kReviveMoveDelay);
}

void PlayerController::ShowWinScreen() {
  Manager().LevelComplete();
  move = false;
}

void PlayerController::OpenLevelendScreen() {
  move = false;
  Manager().LevelFailed();
}

void PlayerController::StartMove() {
  move = true;
}

void PlayerController::DoublePlayer() {
  transform().SetLocalScale(glm::vec3(2.0f));
  // Later growth multiplies this base, so without the update the next growth would start from the
  // undoubled size.
  initialScale = transform().LocalScale().x;
}

void PlayerController::ReleaseTheHammer() {
  if (alive) {
    SwingHammer();
  }
}

// PlayerMovement turns the player but does not move it until this has run, if the controller
// starts out disabled. The object must have a CharacterController.
void PlayerController::EnableCharController() {
  if (auto* body = gameObject().GetComponent<RigidBody>()) {
    body->constraints = RigidbodyConstraints::FreezeAll();
  }
  controller->SetEnabled(true);
}

void PlayerController::Move() {
  joyStick = true;
  moveVector = {0.0f, 0.0f};
}

void PlayerController::BindPlayerAxes(float x, float y, TouchPhase /*phase*/) {
  PlayerMovement(x, y);
}

// Serves both the polled and the registered joystick. The flags are tested here as well because a
// registered joystick keeps calling while a swing or death has stopped movement.
void PlayerController::PlayerMovement(float horizontal, float vertical) {
  if (!move || !alive) {
    return;
  }
  const glm::vec3 input{horizontal, 0.0f, vertical};
  const float m = glm::length(input);
  // The turn catches up with the joystick over a few steps instead of snapping.
  if (m != 0.0f && Input::GetPointer()) {
    myTransform->SetRotation(
        Lerp(myTransform->Rotation(), LookRotation(input, kWorldUp), kTurnFraction));
  }
  if (!controller || !controller->IsEnabled() || !move) {
    return;
  }
  const bool grounded = controller->IsGrounded();
  const glm::vec3 f = myTransform->Forward();
  // The path follows the facing, not the stick, so a sharp turn is walked as a curve. The stick's
  // length m sets the pace: axes 0.6 and 0.8 give m = 1, and facing along z that is (0, -10, 1) in
  // the air.
  moveDirection = {f.x * m, kFallSpeed, f.z * m};
  if (grounded) {
    // On the ground the whole vector is scaled, the downward part included: with k = 1.5 the same
    // input gives (0, -15, 1.5).
    const float k = SpeedCalculation();
    moveDirection = {f.x * m * k, kFallSpeed * k, f.z * m * k};
  }
  controller->Move(moveDirection * Time::deltaTime);
  prevGrounded = grounded;
}

// A uniform scale of 1 has length 1.73, and 1.73 / 3.5 is below 1, so speed is unchanged. A
// uniform scale of 3 has length 5.2 and gives about 1.48 times the speed.
float PlayerController::SpeedCalculation() const {
  const float s = glm::length(transform().LocalScale());
  return speed * Clamp(s / kSpeedScaleDivisor, 1.0f, s);
}

// Carries one swing from start to end: wait for the smash animation, play the impact, keep kill
// set for kHitWindow, then lift the hammer and grow by the points won. The player can die during
// either wait, so alive is read again after each.
Routine PlayerController::PuffAndShake(float waitTime) {
  co_await WaitSeconds(waitTime);
  particle->Play();
  SetShake(true);
  if (SoundManager* sounds = Sounds()) {
    sounds->PlayHitSound();
  }
  if (!alive) {
    // No hit window for a dead player, but the impact's shake still ends.
    co_await WaitSeconds(kHitWindow);
    SetShake(false);
    co_return;
  }
  kill = true;
  co_await WaitSeconds(kHitWindow);
  kill = false;
  SetShake(false);
  move = true;
  const float liftTime = anim->PlayLiftHammer();
  // DieWithPoints has already stopped any growth, so a player killed during the window must not
  // begin a new one.
  if (!alive) {
    co_return;
  }
  scaler->ScaleObject(points, initialScale, liftTime);
  // One point gives an offset of 0 and four points give -3, so the value falls as the player
  // grows.
  camFollow->SetNewScaleOffset(1 - points);
  if (Input::GetPointer()) {
    anim->PlayWalk();
  }
  // This swing won the level.
  if (gameComplete) {
    Extension::Close(death->hammer);
    anim->PlayDanceAnimatin();
  }
}

Routine PlayerController::ScalePlayer(float time) {
  // Each point adds half the base size: 4 points on a base of 1 give 3, and on a base of 2 they
  // give 6.
  const glm::vec3 target((1.0f + 0.5f * static_cast<float>(points)) * initialScale);
  const glm::vec3 start = transform().LocalScale();
  float t = 0.0f;
  for (;;) {
    if (t > 1.0f) {
      // The steps rarely land on t = 1 exactly, so the target is written once more to end at the
      // precise size.
      transform().SetLocalScale(target);
      scaleRoutine = {};
      co_return;
    }
    transform().SetLocalScale(start + (target - start) * Clamp01(t));
    t += Time::deltaTime / time;
    co_await EndOfFrame();
  }
}

void PlayerController::SwingHammer() {
  // Keeps OnFrame from starting a second swing during this one. PuffAndShake gives movement back
  // when the hit window closes, but not to a player it finds dead at the impact.
  move = false;
  const float smashTime = anim->PlaySmash();
  StartRoutine(PuffAndShake(smashTime));
}

void PlayerController::SetShake(bool on) {
  camFollow->manager->SetEnabled(on);
}

Joystick* PlayerController::FindJoystick() const {
  return Joystick::Find(kJoystickName);
}

}  // namespace bonk
