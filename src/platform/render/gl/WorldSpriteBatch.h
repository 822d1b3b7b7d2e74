// Soft round quads in the world, gathered for one frame and drawn in one call: the blob
// shadows and the particles.
#pragma once

#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/gl/GlName.h"
#include "platform/render/gl/GlProgram.h"

namespace bonk {

class WorldSpriteBatch {
 public:
  explicit WorldSpriteBatch(GlslDialect dialect);

  void Clear() { vertices_.clear(); }
  // A disc around center spanning center +- halfU +- halfV.
  void Add(const glm::vec3& center, const glm::vec3& halfU, const glm::vec3& halfV,
           const Color& color);
  std::size_t QuadCount() const { return vertices_.size() / 6; }
  // softStart: where the edge begins to fade, as a share of the radius (1 is a hard edge).
  void Draw(const glm::mat4& viewProjection, float softStart);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 local;
    glm::u8vec4 color;
  };

  GlProgram program_;
  GLint viewProjectionAt_ = -1;
  GLint softStartAt_ = -1;
  GlName vertexArray_;
  GlName buffer_;
  std::size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace bonk
