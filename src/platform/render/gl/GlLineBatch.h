// Coloured lines in the world, gathered for one frame and drawn in one call over everything
// drawn so far: the debug view's gizmos.
#pragma once

#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/gl/GlName.h"
#include "platform/render/gl/GlProgram.h"

namespace bonk {

class GlLineBatch {
 public:
  // Throws GlError when the shaders do not build on this context.
  explicit GlLineBatch(GlslDialect dialect);

  void Clear() { vertices_.clear(); }
  void Add(const glm::vec3& from, const glm::vec3& to, const Color& color);
  std::size_t LineCount() const { return vertices_.size() / 2; }
  // Without a depth test: a gizmo behind a wall is still seen.
  void Draw(const glm::mat4& viewProjection);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::u8vec4 color;
  };

  GlProgram program_;
  GLint viewProjectionAt_ = -1;
  GlName vertexArray_;
  GlName buffer_;
  std::size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace bonk
