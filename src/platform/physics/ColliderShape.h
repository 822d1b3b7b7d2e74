// A collider's shape in its object's local units, before the object's scale is applied.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace bonk {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Convex };

  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  float radius = 0.5f;
  // A capsule's full length, caps included.
  float height = 2.0f;
  // A capsule's long axis: 0 X, 1 Y, 2 Z.
  int axis = 1;
  std::vector<glm::vec3> points;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// The shape with scale applied the usual way: boxes and hulls per axis, a sphere by its
// largest axis, a capsule's length by its own axis and its radius by the larger of the other
// two. Negative scales count by size.
ColliderShape ScaleShape(const ColliderShape& shape, const glm::vec3& scale);

}  // namespace bonk
