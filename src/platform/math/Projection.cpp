#include "platform/math/Projection.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace bonk {

glm::mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  // Left-handed: view-space +Z is in front, so no axis flips between world and screen.
  return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  return glm::translate(inverseRotation, -position);
}

}  // namespace bonk
