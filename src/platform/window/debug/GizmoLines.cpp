/*
 * Breaks gizmo shapes down into line segments collected in one list. Every shape ends in DrawLine,
 * which stores the colour current at that moment, so a later colour change leaves earlier segments
 * as they were.
 */
#include "platform/window/debug/GizmoLines.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace bonk {

void GizmoLines::DrawLine(const glm::vec3& from, const glm::vec3& to) {
  lines_.push_back({from, to, color_});
}

// One circle in each of the XY, XZ and YZ planes, 3 * 24 = 72 segments in all.
void GizmoLines::DrawWireSphere(const glm::vec3& center, float radius) {
  Circle(center, {radius, 0.0f, 0.0f}, {0.0f, radius, 0.0f});
  Circle(center, {radius, 0.0f, 0.0f}, {0.0f, 0.0f, radius});
  Circle(center, {0.0f, radius, 0.0f}, {0.0f, 0.0f, radius});
}

void GizmoLines::DrawSphere(const glm::vec3& center, float radius) {
  // Lines only: a solid sphere would hide what it marks.
  DrawWireSphere(center, radius);
}

void GizmoLines::DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
  const glm::vec3 half = size * 0.5f;
  std::array<glm::vec3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    // Each bit of the index picks the side on one axis: 5 is binary 101, so +x, -y, +z.
    corners[static_cast<std::size_t>(i)] =
        center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                           (i & 4) ? half.z : -half.z);
  }
  // Corners whose indices differ in one bit share an edge.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Starting only from the end whose bit is clear draws each edge once: 8 * 3 / 2 = 12. Corner
      // 5 has just bit 2 clear and links to 7.
      if ((i & bit) == 0) {
        DrawLine(corners[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>(i | bit)]);
      }
    }
  }
}

// The two vectors must be perpendicular and equally long to give a true circle. With 24 segments
// each step is 15 degrees, and the last one returns to the start, up to rounding.
void GizmoLines::Circle(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v) {
  const float step = glm::two_pi<float>() / static_cast<float>(kCircleSegments);
  glm::vec3 previous = center + u;
  for (int i = 1; i <= kCircleSegments; ++i) {
    const float angle = step * static_cast<float>(i);
    const glm::vec3 next = center + u * std::cos(angle) + v * std::sin(angle);
    DrawLine(previous, next);
    previous = next;
  }
}

}  // namespace bonk
