// The gizmo hooks' shapes as plain line segments, ready for a line batch: a sphere (wire or
// solid) is three circles around its centre, a box its twelve edges.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Gizmos.h"

namespace bonk {

struct GizmoLine {
  glm::vec3 from;
  glm::vec3 to;
  glm::vec4 color;
};

class GizmoLines final : public Gizmos {
 public:
  static constexpr int kCircleSegments = 24;

  void SetColor(const glm::vec4& color) override { color_ = color; }
  void DrawLine(const glm::vec3& from, const glm::vec3& to) override;
  void DrawWireSphere(const glm::vec3& center, float radius) override;
  void DrawSphere(const glm::vec3& center, float radius) override;
  void DrawWireCube(const glm::vec3& center, const glm::vec3& size) override;

  void Clear() { lines_.clear(); }
  const std::vector<GizmoLine>& Lines() const { return lines_; }

 private:
  void Circle(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v);

  glm::vec4 color_{1.0f};
  std::vector<GizmoLine> lines_;
};

}  // namespace bonk
