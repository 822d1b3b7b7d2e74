/*
 * Builds, grows, tests and transforms axis-aligned boxes. Growing goes through the corners: the
 * lower and upper ones are merged and FromMinMax turns them back into centre and half-sizes.
 */
#include "platform/math/Bounds.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace bonk {

// Expects min to be no greater than max on each axis; otherwise the half-sizes come out negative.
Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
  return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

// A default box is the point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const glm::vec3& point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& point) const {
  const glm::vec3 min = Min();
  const glm::vec3 max = Max();
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
         point.z >= min.z && point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  // Centres 5 apart with half-sizes 2 and 3 give a gap of 0, which counts as touching. A positive
  // gap on one axis is enough to separate the boxes.
  const glm::vec3 gap = glm::abs(center - other.center) - (extents + other.extents);
  return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

Bounds TransformBounds(const glm::mat4& transform, const Bounds& box) {
  // Each world half-size is the box's half-sizes projected onto that axis of the matrix.
  const glm::vec3 center(transform * glm::vec4(box.center, 1.0f));
  glm::vec3 extents(0.0f);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // glm indexes the column first. The absolute value keeps negative matrix entries from
      // shrinking the box.
      extents[row] += glm::abs(transform[column][row]) * box.extents[column];
    }
  }
  return Bounds{center, extents};
}

}  // namespace bonk
