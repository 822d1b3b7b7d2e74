// The camera: a perspective view along its object's +Z with +Y up and +X to the right of the
// screen, with the screen's aspect. It gives the projection that drawing, the off-screen
// arrows and the visibility test share.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Frustum.h"

namespace bonk {

class Camera : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  struct Ray {
    glm::vec3 origin{0.0f};
    // Unit length.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
  };

  // The first enabled camera on an active object tagged "MainCamera" in the current world.
  static Camera* Main();

  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  // Out-of-range settings (a field of view outside (0, 180), planes in the wrong order) are
  // brought into range here, so the matrix always stays finite.
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const;

  // x and y in pixels from the bottom-left corner of the screen; z is the distance in front
  // of the camera along its view axis, negative behind it (where x and y come out mirrored,
  // as a perspective division gives them). The matrices are kept as the planes are: every
  // off-screen arrow asks each frame.
  glm::vec3 WorldToScreenPoint(const glm::vec3& point) const;
  // The ray from the near plane through a screen point in pixels.
  Ray ScreenPointToRay(const glm::vec2& point) const;
  // Left, right, bottom, top, near, far in world space; normals point inwards. Worked out
  // again only when the camera's pose, settings or the screen's aspect changed: every
  // visibility test of a frame asks.
  const bonk::FrustumPlanes& FrustumPlanes() const;

  void Fields(FieldVisitor& visitor) override;

 private:
  struct PlanesKey {
    std::uint64_t pose = 0;
    float fieldOfView = 0.0f;
    float nearClipPlane = 0.0f;
    float farClipPlane = 0.0f;
    float aspect = 0.0f;

    bool operator==(const PlanesKey&) const = default;
  };
  PlanesKey CurrentKey() const;

  mutable bool matricesKnown_ = false;
  mutable PlanesKey matricesKey_;
  mutable glm::mat4 view_{1.0f};
  mutable glm::mat4 projection_{1.0f};

  mutable bool planesKnown_ = false;
  mutable PlanesKey planesKey_;
  mutable bonk::FrustumPlanes planes_{};
};

}  // namespace bonk
