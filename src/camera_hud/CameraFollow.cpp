#include "camera_hud/CameraFollow.h"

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
// A growth step takes about 1/5 s.
constexpr float kScaleStepRate = 5.0f;

}  // namespace

void CameraFollow::OnCreate() {
  follow = false;
  cam = gameObject().GetComponent<Camera>();
}

void CameraFollow::Fields(FieldVisitor& visitor) {
  visitor.Field("manager", manager);
  visitor.Field("target", target);
  visitor.Field("playerScaler", playerScaler);
  visitor.Field("followPosition", followPosition);
  visitor.Field("followRotation", followRotation);
  visitor.Field("scaleOffset", scaleOffset);
}

void CameraFollow::SetCameraToFollow() {
  StartRoutine(SetCameraPositionToFollow());
}

void CameraFollow::SetNewScaleOffset(int i) {
  if (playerScaler->increasing) {
    StartRoutine(SetNewScaleOffsetSmooth(i));
  }
}

void CameraFollow::SetCameraForPlayerDance(Transform& t) {
  cam->fieldOfView = kDanceFieldOfView;
  follow = false;
  StartRoutine(SetCameraToPosition(Ref<Transform>(t)));
}

Routine CameraFollow::SetCameraPositionToFollow() {
  float t = 0.0f;
  for (;;) {
    if (t > 1.0f) {
      follow = true;
      initialPosition = transform().Position();
      offset = transform().Position() - target->Position();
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
  const float steps = static_cast<float>(i);
  const glm::vec3 target =
      ClampMagnitude((kWorldForward * steps) / 0.2f + (kWorldUp * -steps) / 0.2f, kMaxScaleOffset);
  const glm::vec3 start = scaleOffset;
  float t = 0.0f;
  for (;;) {
    if (t > 1.0f) {
      scaleOffset = target;
      cam->fieldOfView =
          Clamp(cam->fieldOfView + kFieldOfViewStep, kMinFieldOfView, kMaxFieldOfView);
      co_return;
    }
    scaleOffset = Slerp(start, target, t);
    t += kScaleStepRate * Time::deltaTime;
    co_await EndOfFrame();
  }
}

Routine CameraFollow::SetCameraToPosition(Ref<Transform> dest) {
  const glm::vec3 start = transform().Position();
  float t = 0.0f;
  while (t <= 1.0f && dest) {
    transform().SetPosition(Slerp(start, dest->Position(), t));
    t += Time::deltaTime;
    co_await EndOfFrame();
  }
}

}  // namespace bonk
