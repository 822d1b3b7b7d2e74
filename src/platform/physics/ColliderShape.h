// A collider's shape in its object's local units, before the object's scale is applied.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace bonk {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Convex };

  static constexpr glm::vec3 kHalfExtents{0.5f};
  static constexpr float kRadius = 0.5f;
  static constexpr float kHeight = 2.0f;
  static constexpr int kAxis = 1;

  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents = kHalfExtents;
  float radius = kRadius;
  // A capsule's full length, caps included.
  float height = kHeight;
  // A capsule's long axis: 0 X, 1 Y, 2 Z.
  int axis = kAxis;
  std::vector<glm::vec3> points;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// The values of a shape without hull points, the fields a kind does not use left as they come.
struct PlainShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents = ColliderShape::kHalfExtents;
  float radius = ColliderShape::kRadius;
  float height = ColliderShape::kHeight;
  int axis = ColliderShape::kAxis;
};

// The same as comparing with the shape made of plain, without making one: the physics asks
// every collider every step whether its shape is still the same. Inline, so that the fields
// a collider leaves at their defaults are compared with constants.
inline bool operator==(const ColliderShape& shape, const PlainShape& plain) {
  return shape.kind == plain.kind && shape.center == plain.center &&
         shape.halfExtents == plain.halfExtents && shape.radius == plain.radius &&
         shape.height == plain.height && shape.axis == plain.axis && shape.points.empty();
}

// The shape with scale applied the usual way: boxes and hulls per axis, a sphere by its
// largest axis, a capsule's length by its own axis and its radius by the larger of the other
// two. Negative scales count by size.
ColliderShape ScaleShape(const ColliderShape& shape, const glm::vec3& scale);

}  // namespace bonk
