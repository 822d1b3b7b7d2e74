/*
 * Gathers flat quads whose corners are already in world space and draws them all in one blended
 * call. Add works out the corners, and Draw uploads them with the camera matrix and softStart.
 * Draw does not empty the list, so a second call draws the same quads again.
 */
#include "platform/render/gl/WorldSpriteBatch.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlVertexAttribute.h"

namespace bonk {
namespace {

// Clamps first, so 1.5 gives 255, then rounds to the nearest: 0.25 gives 63.75 + 0.5, cut to 64.
std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

WorldSpriteBatch::WorldSpriteBatch(GlslDialect dialect)
    : program_(dialect, "world sprite", shaders::kWorldSpriteVertex, shaders::kWorldSpriteFragment),
      viewProjectionAt_(program_.Uniform("uViewProjection")),
      softStartAt_(program_.Uniform("uSoftStart")),
      vertexArray_(GlName::NewVertexArray()),
      buffer_(GlName::NewBuffer()) {
  vertices_.reserve(6 * 512);
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  FloatVertexAttribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, position));
  FloatVertexAttribute(1, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, local));
  FloatVertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
}

// The half vectors set both size and facing: (2, 0, 0) and (0, 1, 0) make a quad 4 wide and 2 high
// around the centre. The local coordinates run from -1 to 1 whatever the size.
void WorldSpriteBatch::Add(const glm::vec3& center, const glm::vec3& halfU, const glm::vec3& halfV,
                           const Color& color) {
  const glm::u8vec4 c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const Vertex a{center - halfU - halfV, {-1.0f, -1.0f}, c};
  const Vertex b{center + halfU - halfV, {1.0f, -1.0f}, c};
  const Vertex d{center + halfU + halfV, {1.0f, 1.0f}, c};
  const Vertex e{center - halfU + halfV, {-1.0f, 1.0f}, c};
  // There is no index buffer, so the two corners on the shared diagonal are stored twice, six
  // vertices to a quad.
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void WorldSpriteBatch::Draw(const glm::mat4& viewProjection, float softStart) {
  if (vertices_.empty()) {
    return;
  }
  program_.Use();
  glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1f(softStartAt_, softStart);
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  // The buffer only grows; a frame with fewer quads writes into the old storage.
  if (vertices_.size() > capacity_) {
    // Takes the vector's whole capacity, room for at least the 512 quads reserved, so small growth
    // needs no new storage.
    capacity_ = vertices_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  // Quads show from both sides, so the winding that halfU and halfV produce does not matter.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Quads write no depth, so overlapping ones blend instead of hiding each other. The depth test
  // itself is left as the caller set it.
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace bonk
