/*
 * Builds view and projection matrices from the object's pose and three lens settings, and uses
 * them to map points between world space and screen pixels and to give the frustum planes.
 * WorldToScreenPoint and FrustumPlanes each keep a result with the key it was made for, and
 * compare that with CurrentKey on the next call. ScreenPointToRay keeps nothing and inverts a
 * fresh matrix each time.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Projection.h"
#include "platform/render/Screen.h"

namespace bonk {
namespace {

constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNearPlane = 1e-4f;
constexpr float kMinDepthRange = 1e-3f;
// A point in the camera's own plane has no screen position; it is treated as just in front.
constexpr float kMinDivisor = 1e-6f;

}  // namespace

Camera* Camera::Main() {
  if (!World::HasCurrent()) {
    return nullptr;
  }
  // Asked every frame by the renderer and the game: found without making lists.
  Camera* found = nullptr;
  World::Current().FindWithTag(kMainCameraTag, [&found](const GameObject& object) {
    object.ForEachComponent([&found](Component& component) {
      auto* camera = ComponentCast<Camera>(&component);
      // The inner walk can't be stopped from its callback, so testing found here keeps the first
      // match instead of a later camera on the same object.
      if (!found && camera && camera->IsActiveAndEnabled()) {
        found = camera;
      }
    });
    return found != nullptr;
  });
  return found;
}

float Camera::Aspect() const {
  return Screen::Aspect();
}

glm::mat4 Camera::ViewMatrix() const {
  return bonk::ViewMatrix(transform().Position(), transform().Rotation());
}

glm::mat4 Camera::ProjectionMatrix() const {
  // NaN compares false with everything, so std::clamp and std::max would let it through; each
  // setting needs its own test.
  const float fov =
      std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  const float nearPlane = std::isnan(nearClipPlane) ? 0.3f : std::max(nearClipPlane, kMinNearPlane);
  // Measured from the corrected near plane: near 5 with far 2 gives a far plane at 5.001.
  const float farPlane = std::isnan(farClipPlane)
                             ? nearPlane + 1000.0f
                             : std::max(farClipPlane, nearPlane + kMinDepthRange);
  return PerspectiveMatrix(fov, Aspect(), nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjectionMatrix() const {
  return ProjectionMatrix() * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& point) const {
  const PlanesKey key = CurrentKey();
  if (!matricesKnown_ || !(key == matricesKey_)) {
    view_ = ViewMatrix();
    projection_ = ProjectionMatrix();
    matricesKey_ = key;
    matricesKnown_ = true;
  }
  const glm::vec4 view = view_ * glm::vec4(point, 1.0f);
  const glm::vec4 clip = projection_ * view;
  // copysign keeps the side of the camera: a w of -1e-9 becomes -1e-6, not +1e-6, so x and y don't
  // flip.
  const float w = std::abs(clip.w) < kMinDivisor ? std::copysign(kMinDivisor, clip.w) : clip.w;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  // From [-1, 1] to pixels: an ndc.x of 0.5 on a screen 1920 wide gives 0.75 * 1920 = 1440.
  return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, view.z};
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& point) const {
  const glm::vec2 ndc(point.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f,
                      point.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f);
  const glm::mat4 clipToWorld = glm::inverse(ViewProjectionMatrix());
  // Depth -1 is the near plane and 1 the far plane; the division by w below undoes the
  // perspective.
  const glm::vec4 nearPoint = clipToWorld * glm::vec4(ndc, -1.0f, 1.0f);
  const glm::vec4 farPoint = clipToWorld * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
  const glm::vec3 end = glm::vec3(farPoint) / farPoint.w;
  return Ray{origin, glm::normalize(end - origin)};
}

Camera::PlanesKey Camera::CurrentKey() const {
  // Whatever the matrices come to depend on must be in this key, or both caches will return stale
  // results.
  return PlanesKey{transform().PoseVersion(), fieldOfView, nearClipPlane, farClipPlane, Aspect()};
}

const bonk::FrustumPlanes& Camera::FrustumPlanes() const {
  const PlanesKey key = CurrentKey();
  if (!planesKnown_ || !(key == planesKey_)) {
    planes_ = ExtractFrustumPlanes(ViewProjectionMatrix());
    planesKey_ = key;
    planesKnown_ = true;
  }
  return planes_;
}

void Camera::Fields(FieldVisitor& visitor) {
  visitor.Field("fieldOfView", fieldOfView);
  visitor.Field("nearClipPlane", nearClipPlane);
  visitor.Field("farClipPlane", farClipPlane);
}

}  // namespace bonk
