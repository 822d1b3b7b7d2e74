// Screen-space triangles in pixels from the bottom-left corner, gathered and drawn in as few
// calls as the textures allow: the user interface, text and overlays.
#pragma once

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/gl/GlName.h"
#include "platform/render/gl/GlProgram.h"

namespace bonk {

struct ScreenVertex {
  glm::vec2 position{0.0f};
  // Texture coordinates with v = 0 at the picture's top row.
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255, 255, 255, 255};
};

glm::u8vec4 PackColor(const Color& color);

class ScreenBatch {
 public:
  explicit ScreenBatch(GlslDialect dialect);

  void Begin(int screenWidth, int screenHeight);
  // Draws what was gathered with the old texture first.
  void SetTexture(GLuint texture);
  void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
  void End();

 private:
  void Flush();

  GlProgram program_;
  GLint screenSizeAt_ = -1;
  GLint textureAt_ = -1;
  GlName vertexArray_;
  GlName buffer_;
  std::size_t capacity_ = 0;
  GLuint texture_ = 0;
  std::vector<ScreenVertex> vertices_;
};

}  // namespace bonk
