#include "platform/math/Frustum.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace bonk {
namespace {

glm::vec4 Row(const glm::mat4& m, int row) {
  return glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]);
}

Plane PlaneFrom(const glm::vec4& coefficients) {
  const glm::vec3 normal(coefficients);
  const float length = glm::length(normal);
  if (length == 0.0f) {
    return Plane{normal, coefficients.w};
  }
  return Plane{normal / length, coefficients.w / length};
}

}  // namespace

FrustumPlanes ExtractFrustumPlanes(const glm::mat4& viewProjection) {
  // A clip-space point is inside when -w <= x, y, z <= w; each side is one row sum.
  const glm::vec4 x = Row(viewProjection, 0);
  const glm::vec4 y = Row(viewProjection, 1);
  const glm::vec4 z = Row(viewProjection, 2);
  const glm::vec4 w = Row(viewProjection, 3);
  return FrustumPlanes{PlaneFrom(w + x), PlaneFrom(w - x), PlaneFrom(w + y),
                       PlaneFrom(w - y), PlaneFrom(w + z), PlaneFrom(w - z)};
}

bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& box) {
  for (const Plane& plane : planes) {
    // The box's reach towards the plane's inside, from its centre.
    const float reach = glm::dot(box.extents, glm::abs(plane.normal));
    if (plane.DistanceToPoint(box.center) + reach < 0.0f) {
      return false;
    }
  }
  return true;
}

}  // namespace bonk
