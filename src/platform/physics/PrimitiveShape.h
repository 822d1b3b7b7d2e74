// A simple solid placed in the world, as the contact tests between non-dynamic colliders see
// it: a round shape (all points within a radius of a segment; a sphere has a segment of no
// length, a capsule a real one) or a turned box.
#pragma once

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace bonk {

struct PrimitiveShape {
  enum class Kind { Round, Box };

  static PrimitiveShape Sphere(const glm::vec3& center, float radius) {
    return PrimitiveShape{Kind::Round,     center,          center, radius,
                          glm::mat3(1.0f), glm::vec3(0.0f), radius};
  }
  static PrimitiveShape Capsule(const glm::vec3& start, const glm::vec3& end, float radius) {
    return PrimitiveShape{Kind::Round,
                          start,
                          end,
                          radius,
                          glm::mat3(1.0f),
                          glm::vec3(0.0f),
                          0.5f * glm::length(end - start) + radius};
  }
  // axes: the box's own x, y and z directions as columns, of unit length.
  static PrimitiveShape Box(const glm::vec3& center, const glm::mat3& axes,
                            const glm::vec3& halfExtents) {
    return PrimitiveShape{
        Kind::Box, center, center, 0.0f, axes, halfExtents, glm::length(halfExtents)};
  }

  glm::vec3 Middle() const { return 0.5f * (start + end); }

  Kind kind = Kind::Round;
  // Round: the segment's ends. Box: both are its centre.
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float radius = 0.0f;
  glm::mat3 axes{1.0f};
  glm::vec3 halfExtents{0.0f};
  // The radius around the middle that holds all of it.
  float bound = 0.0f;
};

}  // namespace bonk
