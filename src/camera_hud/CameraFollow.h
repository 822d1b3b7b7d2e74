// The follow camera: glides into its follow pose when play starts, steps up and back as the
// player grows and flies to the dance viewpoint on a win. It also holds the camera's shake effect,
// which the player's swing switches on.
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
  static constexpr float kDanceFieldOfView = 60.0f;
  static constexpr float kMinFieldOfView = 60.0f;
  static constexpr float kMaxFieldOfView = 68.0f;
  static constexpr float kFieldOfViewStep = 0.7f;

  Ref<ShakeTween> manager;
  // The camera is trailing the player.
  bool follow = false;
  Ref<Transform> target;
  Ref<ObjectScaler> playerScaler;
  // The follow pose, local to the camera's parent.
  glm::vec3 followPosition{0.0f};
  glm::quat followRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<Camera> cam;
  // Camera position minus player position when trailing started.
  glm::vec3 offset{0.0f};
  glm::vec3 scaleOffset{0.0f};
  glm::vec3 initialPosition{0.0f};

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

  // i = 1 - the player's points; steps only after real growth.
  void SetCameraToFollow();
  void SetNewScaleOffset(int i);
  void SetCameraForPlayerDance(Transform& t);

 private:
  Routine SetCameraPositionToFollow();
  Routine SetNewScaleOffsetSmooth(int i);
  Routine SetCameraToPosition(Ref<Transform> dest);
};

}  // namespace bonk
