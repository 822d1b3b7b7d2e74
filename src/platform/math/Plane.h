// A plane as a unit normal and a distance: points p with dot(normal, p) + distance == 0.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Vector.h"

namespace bonk {

struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  // The plane through point facing along normal (which is normalised here).
  static Plane FromNormalAndPoint(const glm::vec3& normal, const glm::vec3& point) {
    const glm::vec3 unit = Normalized(normal);
    return Plane{unit, -glm::dot(unit, point)};
  }

  // Signed distance, positive on the side the normal faces.
  float DistanceToPoint(const glm::vec3& point) const { return glm::dot(normal, point) + distance; }
};

}  // namespace bonk
