// Camera matrices in the engine's conventions: the camera looks along its own +Z with +X to
// the right of the screen and +Y up; clip depth runs from -1 (near) to 1 (far), as GL expects.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace bonk {

// Perspective projection of a camera looking along +Z; fovY is the vertical field of view.
glm::mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);

// World-to-camera matrix: the inverse of the camera's world placement (scale ignored).
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);

}  // namespace bonk
