/*
 * Gathers line ends on the CPU and uploads them to one vertex buffer when drawn. Drawing leaves
 * the gathered lines in place, so they are drawn again until Clear is called.
 */
#include "platform/render/gl/GlLineBatch.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "platform/render/gl/GlVertexAttribute.h"
#include "platform/render/gl/ScreenBatch.h"

namespace bonk {
namespace {

// Locations 0 and 1 must match the attributes set up in the constructor.
constexpr std::string_view kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;

void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vColor;
}
)";

}  // namespace

GlLineBatch::GlLineBatch(GlslDialect dialect)
    : program_(dialect, "line", kLineVertex, kLineFragment),
      viewProjectionAt_(program_.Uniform("uViewProjection")),
      vertexArray_(GlName::NewVertexArray()),
      buffer_(GlName::NewBuffer()) {
  vertices_.reserve(2 * 1024);
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  // The vertex array remembers this buffer and layout, so Draw only has to bind it. The colour's
  // bytes are normalised: 255 reaches the shader as 1.0.
  FloatVertexAttribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, position));
  FloatVertexAttribute(1, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
}

void GlLineBatch::Add(const glm::vec3& from, const glm::vec3& to, const Color& color) {
  const glm::u8vec4 c = PackColor(color);
  // Ends go in as pairs, which is what GL_LINES and LineCount rely on.
  vertices_.push_back({from, c});
  vertices_.push_back({to, c});
}

void GlLineBatch::Draw(const glm::mat4& viewProjection) {
  if (vertices_.empty()) {
    return;
  }
  program_.Use();
  glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vertexArray_.Id());
  // The vertex array does not restore the GL_ARRAY_BUFFER binding, and the uploads below go
  // through it.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  // The buffer only grows; a frame with fewer lines writes into the old storage.
  if (vertices_.size() > capacity_) {
    // Taking the vector's capacity rather than its size spares a reallocation for each few lines
    // more: with 2048 vertices reserved, a first frame of 10 lines already makes room for 1024
    // lines.
    capacity_ = vertices_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  // Depth testing is switched back on whatever it was before, while blending stays enabled for
  // whatever draws next.
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace bonk
