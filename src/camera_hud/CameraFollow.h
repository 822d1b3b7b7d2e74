// The follow camera: faces a chosen point before play, glides into its follow pose when play
// starts and then trails the player, steps up and back as the player grows, and flies to the
// dance viewpoint on a win. It also holds the camera's shake effect, which the player's swing
// switches on.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class Camera;
class ObjectScaler;
class ShakeTween;
class Transform;

class CameraFollow : public Component {
 public:
  // Longest growth offset: the length of (0, 35, -35).
  static constexpr float kMaxScaleOffset = 49.497475f;
  // Each point above 1 moves the camera 1 / 0.2 = 5 units up and back.
  static constexpr float kScaleOffsetDivisor = 0.2f;
  // A growth step takes about 1 / 5 s.
  static constexpr float kScaleStepRate = 5.0f;
  static constexpr float kDanceFieldOfView = 60.0f;
  static constexpr float kMinFieldOfView = 60.0f;
  static constexpr float kMaxFieldOfView = 68.0f;
  static constexpr float kFieldOfViewStep = 0.7f;

  // The shake effect; only the player's swing switches it.
  Ref<ShakeTween> manager;
  // The camera is trailing the player.
  bool follow = false;
  Ref<Transform> target;
  // What the camera faces every frame.
  Ref<Transform> lookAtTarget;
  Ref<ObjectScaler> playerScaler;
  // Easing rate of the trailing, per second.
  float speed = 0.5f;
  // The follow pose, local to the camera's parent.
  glm::vec3 followPosition{0.0f};
  glm::quat followRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // A second authored pose; nothing reads it.
  glm::vec3 playerPosition{0.0f};
  glm::quat playerRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<Camera> cam;
  // Camera position minus player position when trailing started.
  glm::vec3 offset{0.0f};
  // Extra offset for the player's size.
  glm::vec3 scaleOffset{0.0f};
  // Where the camera wants to be, refreshed every frame.
  glm::vec3 newPosition{0.0f};
  glm::vec3 initialPosition{0.0f};

  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Fields(FieldVisitor& visitor) override;
  void EditorCommands(EditorCommandList& commands) override;

  // Glides into the follow pose, then trails.
  void SetCameraToFollow();
  // i = 1 - the player's points; steps only after real growth.
  void SetNewScaleOffset(int i);
  void SetCameraForPlayerDance(Transform& t);

  // Editor commands: store the camera's current local pose.
  void SetFollowCords();
  void SetPlayerCords();

  // The offset a growth step with this i ends at.
  static glm::vec3 ScaleOffsetFor(int i);

 private:
  Transform& Target() const;
  Camera& Cam() const;
  Routine SetCameraPositionToFollow();
  Routine SetNewScaleOffsetSmooth(int i);
  Routine SetCameraToPosition(Ref<Transform> dest);
};

}  // namespace bonk
