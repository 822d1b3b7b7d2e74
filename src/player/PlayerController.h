// The player: walks along its facing while the joystick turns it, swings the hammer when the
// finger lifts, kills what its trigger holds during the hit window, counts points, wins when
// it holds every point of the level, picks up coins, dies and revives.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class AnimationManager;
class CameraFollow;
class CapsuleCollider;
class CharacterController;
class Joystick;
class ObjectScaler;
class ParticleSystem;
class PlayerDeath;
class RigidBody;
enum class TouchPhase;

class PlayerController : public Component {
 public:
  enum class AxesInputType : std::int32_t { GetAxis = 0, BindAxes = 1, Broadcasting = 2 };

  static constexpr std::string_view HAMMER_ANIMATION = "hammerAnim";
  static constexpr std::string_view HAMMER_LIFT = "hammerLift";
  static constexpr std::string_view kJoystickName = "Joystick";
  // Seconds the hammer's hit window stays open.
  static constexpr float kHitWindow = 0.1f;
  static constexpr float kWinScreenDelay = 5.0f;
  static constexpr float kLoseScreenDelay = 2.0f;
  static constexpr float kReviveMoveDelay = 0.1f;
  // Share of the remaining turn covered per movement step.
  static constexpr float kTurnFraction = 0.33f;
  static constexpr float kFallSpeed = -10.0f;
  // Growth speeds the player up only past this length of its scale vector.
  static constexpr float kSpeedScaleDivisor = 3.5f;

  AxesInputType axesInputType = AxesInputType::GetAxis;
  Ref<AnimationManager> anim;
  Ref<PlayerDeath> death;
  float speed = 0.1f;
  bool alive = true;
  // Movement and touch handling are allowed.
  bool move = false;
  // The level is not in play: not started yet, or won.
  bool gameComplete = true;
  Ref<ObjectScaler> scaler;
  Ref<CameraFollow> camFollow;
  // Where the camera flies for the win dance.
  Ref<Transform> camerePos;
  Ref<RigidBody> rigidbody;
  Ref<CapsuleCollider> collider;
  Ref<ParticleSystem> particle;
  std::vector<Ref<ParticleSystem>> winParticle;
  Ref<Transform> myTransform;
  Ref<CharacterController> controller;
  // Velocity of the last movement step, in units per second.
  glm::vec3 moveDirection{0.0f};
  glm::vec2 moveVector{0.0f};
  bool jump = false;
  bool prevGrounded = false;
  bool isPorjectileCube = false;
  // The hit window is open.
  bool kill = false;
  bool joyStick = true;
  // BindPlayerAxes is registered with the joystick.
  bool binded = false;
  int points = 0;
  float initialScale = 1.0f;
  // The running ScalePlayer routine, if any.
  RoutineHandle scaleRoutine;

  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerStay(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void Fields(FieldVisitor& visitor) override;

  void SetAnimationManager(AnimationManager& manager);
  void OnPlayerGetPoints(int i);
  // Kills the player; returns the points it held (0 when it was already dead).
  int DieWithPoints();
  void Revive();
  void ShowWinScreen();
  void OpenLevelendScreen();
  void StartMove();
  void DoublePlayer();
  void ReleaseTheHammer();
  void EnableCharController();
  void Move();
  void BindPlayerAxes(float x, float y, TouchPhase phase);
  void PlayerMovement(float horizontal, float vertical);
  float SpeedCalculation() const;

  Routine PuffAndShake(float waitTime);
  Routine ScalePlayer(float time);

 private:
  void SwingHammer();
  void SetShake(bool on);
  Joystick* FindJoystick() const;

  // The joystick BindPlayerAxes is registered with, so the same one is told to let go.
  Ref<Joystick> boundJoystick_;
};

std::span<const std::string_view> EnumNames(PlayerController::AxesInputType);

}  // namespace bonk
