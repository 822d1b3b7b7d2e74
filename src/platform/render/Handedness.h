// glTF files are right-handed (+X to a model's left when it faces +Z); the engine is
// left-handed (+X right). Mirroring the X axis converts either way, so the loader and any
// writer use the same few functions.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bonk {

inline glm::vec3 MirrorX(const glm::vec3& v) {
  return {-v.x, v.y, v.z};
}

// A mirrored turn keeps its angle about the mirrored axis, which reverses its sense.
inline glm::quat MirrorX(const glm::quat& q) {
  return {q.w, q.x, -q.y, -q.z};
}

// S * m * S with S = diag(-1, 1, 1, 1).
inline glm::mat4 MirrorX(const glm::mat4& m) {
  glm::mat4 result = m;
  for (int column = 0; column < 4; ++column) {
    result[column][0] = -result[column][0];
  }
  result[0] = -result[0];
  return result;
}

}  // namespace bonk
