// The extremes of a mesh along x and z, in the mesh's own coordinates.
#pragma once

#include <glm/vec3.hpp>

namespace bonk {

struct MeshHeightWidth {
  float width = 0.0f;
  float length = 0.0f;
  glm::vec3 leftMost{0.0f};
  glm::vec3 rightMost{0.0f};
  glm::vec3 forwardMost{0.0f};
  glm::vec3 backMost{0.0f};
};

}  // namespace bonk
