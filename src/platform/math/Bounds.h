// An axis-aligned box as a centre and half-sizes, as renderers and colliders report it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace bonk {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }

  // Grows the box just enough to hold point (or other).
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Bounds& other);

  // True when point is inside or on the surface.
  bool Contains(const glm::vec3& point) const;
  // True when the boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
};

// The axis-aligned box that holds box after transform (for world bounds of a local box).
Bounds TransformBounds(const glm::mat4& transform, const Bounds& box);

}  // namespace bonk
