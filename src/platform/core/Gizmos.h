// Debug drawing for the gizmo hooks: wire spheres, lines and boxes in world space. The debug
// view draws them; tests record them.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace bonk {

class Gizmos {
 public:
  virtual ~Gizmos() = default;

  virtual void SetColor(const glm::vec4& color) = 0;
  virtual void DrawLine(const glm::vec3& from, const glm::vec3& to) = 0;
  virtual void DrawWireSphere(const glm::vec3& center, float radius) = 0;
  virtual void DrawSphere(const glm::vec3& center, float radius) = 0;
  virtual void DrawWireCube(const glm::vec3& center, const glm::vec3& size) = 0;
};

// Keeps every shape drawn, in order, with the colour it was drawn in.
class RecordingGizmos final : public Gizmos {
 public:
  enum class Kind { Line, WireSphere, Sphere, WireCube };
  struct Shape {
    Kind kind;
    glm::vec4 color;
    glm::vec3 a;  // line start or centre
    glm::vec3 b;  // line end or box size
    float radius;
  };

  void SetColor(const glm::vec4& color) override { color_ = color; }
  void DrawLine(const glm::vec3& from, const glm::vec3& to) override {
    shapes.push_back({Kind::Line, color_, from, to, 0.0f});
  }
  void DrawWireSphere(const glm::vec3& center, float radius) override {
    shapes.push_back({Kind::WireSphere, color_, center, {}, radius});
  }
  void DrawSphere(const glm::vec3& center, float radius) override {
    shapes.push_back({Kind::Sphere, color_, center, {}, radius});
  }
  void DrawWireCube(const glm::vec3& center, const glm::vec3& size) override {
    shapes.push_back({Kind::WireCube, color_, center, size, 0.0f});
  }

  std::vector<Shape> shapes;

 private:
  glm::vec4 color_{1.0f};
};

}  // namespace bonk
