/*
 * Applies an object's scale to a copy of its shape; the centre and hull points keep the sign of
 * the scale, so a negative one mirrors them.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <glm/common.hpp>

namespace bonk {

ColliderShape ScaleShape(const ColliderShape& shape, const glm::vec3& scale) {
  const glm::vec3 size = glm::abs(scale);
  ColliderShape scaled = shape;
  scaled.center = shape.center * scale;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      scaled.halfExtents = glm::abs(shape.halfExtents) * size;
      break;
    case ColliderShape::Kind::Sphere:
      scaled.radius = std::abs(shape.radius) * std::max({size.x, size.y, size.z});
      break;
    case ColliderShape::Kind::Capsule: {
      // Keeps the index into size within range.
      const int axis = std::clamp(shape.axis, 0, 2);
      // Along Y with scale (2, 3, 4), a radius of 0.5 becomes 2 and a height of 2 becomes 6.
      const float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
      scaled.axis = axis;
      scaled.radius = std::abs(shape.radius) * across;
      scaled.height = std::abs(shape.height) * size[axis];
      break;
    }
    case ColliderShape::Kind::Convex:
      for (glm::vec3& point : scaled.points) {
        point *= scale;
      }
      break;
  }
  return scaled;
}

}  // namespace bonk
