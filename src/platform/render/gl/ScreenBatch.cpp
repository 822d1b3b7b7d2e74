/*
 * Gathers triangles between Begin and End and sends them to GL in Flush, one draw call for each
 * run with the same texture. Begin sets the program and blending once and Flush does not repeat
 * them, so no other drawing may change them in between.
 */
#include "platform/render/gl/ScreenBatch.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlVertexAttribute.h"

namespace bonk {

// Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps
// values outside 0..1 from overflowing the byte.
glm::u8vec4 PackColor(const Color& color) {
  const auto byte = [](float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

ScreenBatch::ScreenBatch(GlslDialect dialect)
    : program_(dialect, "screen", shaders::kScreenVertex, shaders::kScreenFragment),
      screenSizeAt_(program_.Uniform("uScreenSize")),
      textureAt_(program_.Uniform("uTexture")),
      vertexArray_(GlName::NewVertexArray()),
      buffer_(GlName::NewBuffer()) {
  vertices_.reserve(6 * 1024);
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  FloatVertexAttribute(0, 2, GL_FLOAT, false, sizeof(ScreenVertex),
                       offsetof(ScreenVertex, position));
  FloatVertexAttribute(1, 2, GL_FLOAT, false, sizeof(ScreenVertex), offsetof(ScreenVertex, uv));
  FloatVertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(ScreenVertex),
                       offsetof(ScreenVertex, color));
  glBindVertexArray(0);
}

void ScreenBatch::Begin(int screenWidth, int screenHeight) {
  vertices_.clear();
  texture_ = 0;
  program_.Use();
  glUniform2f(screenSizeAt_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glUniform1i(textureAt_, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 over an opaque 1 gives 0.5 + 0.5 = 1, where the plain factors
  // would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void ScreenBatch::SetTexture(GLuint texture) {
  if (texture == texture_) {
    return;
  }
  // Flush binds texture_, so it must run before the new name is stored.
  Flush();
  texture_ = texture;
}

void ScreenBatch::Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void ScreenBatch::End() {
  Flush();
  // Blending stays on and culling off; MeshPass::Draw sets both for itself.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void ScreenBatch::Flush() {
  if (vertices_.empty()) {
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  if (vertices_.size() > capacity_) {
    // Takes the vector's whole capacity, at least the 6144 vertices reserved, so the buffer is
    // seldom made anew.
    capacity_ = vertices_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ScreenVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(vertices_.size() * sizeof(ScreenVertex)),
                  vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

}  // namespace bonk
