#include "camera_hud/CameraFollow.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/EditorCommandList.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/ShakeTween.h"
#include "player/ObjectScaler.h"

namespace bonk {
namespace {

const glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

void CameraFollow::OnCreate() {
  follow = false;
  cam = gameObject().GetComponent<Camera>();
}

void CameraFollow::Fields(FieldVisitor& visitor) {
  visitor.Field("manager", manager);
  visitor.Field("target", target);
  visitor.Field("lookAtTarget", lookAtTarget);
  visitor.Field("playerScaler", playerScaler);
  visitor.Field("speed", speed);
  visitor.Field("followPosition", followPosition);
  visitor.Field("followRotation", followRotation);
  visitor.Field("playerPosition", playerPosition);
  visitor.Field("playerRotation", playerRotation);
  visitor.Field("scaleOffset", scaleOffset);
}

void CameraFollow::OnFrame() {
  newPosition = Target().Position() + offset + scaleOffset;
  // A camera without a point to face keeps its turn.
  if (lookAtTarget) {
    transform().LookAt(lookAtTarget->Position());
  }
}

void CameraFollow::OnPhysicsStep() {
  if (!follow) {
    return;
  }
  // Closes about speed x step time of the remaining gap each step.
  const float fraction = speed * Time::deltaTime;
  Transform& self = transform();
  self.SetPosition(Slerp(self.Position(), newPosition, fraction));
  const glm::quat towardsTarget = LookRotation(Target().Position() - self.Position());
  self.SetRotation(Lerp(self.Rotation(), towardsTarget, fraction));
}

void CameraFollow::SetCameraToFollow() {
  StartRoutine(SetCameraPositionToFollow());
}

void CameraFollow::SetNewScaleOffset(int i) {
  if (!playerScaler) {
    throw std::runtime_error(
        fmt::format("{}: CameraFollow.playerScaler is empty", gameObject().Path()));
  }
  // A growth that only pulsed the player moves nothing.
  if (playerScaler->increasing) {
    StartRoutine(SetNewScaleOffsetSmooth(i));
  }
}

void CameraFollow::SetCameraForPlayerDance(Transform& t) {
  Cam().fieldOfView = kDanceFieldOfView;
  follow = false;
  StartRoutine(SetCameraToPosition(Ref<Transform>(t)));
}

void CameraFollow::EditorCommands(EditorCommandList& commands) {
  commands.Add("SetFollowCords", [this] { SetFollowCords(); });
  commands.Add("SetPlayerCords", [this] { SetPlayerCords(); });
}

void CameraFollow::SetFollowCords() {
  followPosition = transform().LocalPosition();
  followRotation = transform().LocalRotation();
}

void CameraFollow::SetPlayerCords() {
  playerPosition = transform().LocalPosition();
  playerRotation = transform().LocalRotation();
}

glm::vec3 CameraFollow::ScaleOffsetFor(int i) {
  const float steps = static_cast<float>(i);
  return ClampMagnitude(
      (kWorldForward * steps) / kScaleOffsetDivisor + (kWorldUp * -steps) / kScaleOffsetDivisor,
      kMaxScaleOffset);
}

Transform& CameraFollow::Target() const {
  if (Transform* found = target.Get()) {
    return *found;
  }
  throw std::runtime_error(fmt::format("{}: CameraFollow.target is empty", gameObject().Path()));
}

Camera& CameraFollow::Cam() const {
  if (Camera* found = cam.Get()) {
    return *found;
  }
  throw std::runtime_error(
      fmt::format("{}: CameraFollow needs a Camera on its own object", gameObject().Path()));
}

Routine CameraFollow::SetCameraPositionToFollow() {
  float t = 0.0f;
  for (;;) {
    if (t > 1.0f) {
      follow = true;
      initialPosition = transform().Position();
      offset = transform().Position() - Target().Position();
      // The first trailing step comes before the next frame hook; without this it would pull
      // towards the stale wanted position.
      newPosition = Target().Position() + offset + scaleOffset;
      co_return;
    }
    // Each step starts from where the camera already is, so the glide eases out.
    transform().SetLocalPosition(Slerp(transform().LocalPosition(), followPosition, t));
    transform().SetLocalRotation(Lerp(transform().LocalRotation(), followRotation, t));
    t += Time::deltaTime;
    co_await EndOfFrame();
  }
}

Routine CameraFollow::SetNewScaleOffsetSmooth(int i) {
  const glm::vec3 wanted = ScaleOffsetFor(i);
  // An earlier step may still be running: this one starts from the offset of this moment.
  const glm::vec3 start = scaleOffset;
  float t = 0.0f;
  for (;;) {
    if (t > 1.0f) {
      scaleOffset = wanted;
      Camera& camera = Cam();
      camera.fieldOfView =
          Clamp(camera.fieldOfView + kFieldOfViewStep, kMinFieldOfView, kMaxFieldOfView);
      co_return;
    }
    scaleOffset = Slerp(start, wanted, t);
    t += kScaleStepRate * Time::deltaTime;
    co_await EndOfFrame();
  }
}

Routine CameraFollow::SetCameraToPosition(Ref<Transform> dest) {
  const glm::vec3 start = transform().Position();
  float t = 0.0f;
  // A viewpoint destroyed mid-flight leaves the camera where it got to.
  while (t <= 1.0f && dest) {
    transform().SetPosition(Slerp(start, dest->Position(), t));
    t += Time::deltaTime;
    co_await EndOfFrame();
  }
}

}  // namespace bonk
