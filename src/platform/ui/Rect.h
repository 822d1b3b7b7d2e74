// An axis-aligned rectangle: its lower-left corner and its size, y up.
#pragma once

#include <glm/vec2.hpp>

namespace bonk {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  // Edges count as inside, so two rectangles that share an edge both claim it.
  bool Contains(glm::vec2 point) const {
    const glm::vec2 max = Max();
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace bonk
