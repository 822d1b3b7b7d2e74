// A TrueType font baked once into a texture with stb_truetype, for text at any size: the
// glyphs are drawn scaled from the baked size, with mipmaps keeping small text smooth.
// Covers Latin-1 and the common typographic marks; other characters show as '?'.
#pragma once

#include <filesystem>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/gl/GlName.h"

namespace bonk {

class ScreenBatch;

class GlFont {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is not a font.
  explicit GlFont(const std::filesystem::path& file);
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  // Distances for text of the given pixel size (the height from descent to ascent).
  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }
  float LineHeight(float size) const { return lineHeight_ * size; }
  // The advance of the text on one line; line breaks are not looked at.
  float Measure(std::string_view utf8, float size) const;
  // Draws one line from the pen's left end on the baseline; returns the pen after it.
  float Draw(ScreenBatch& batch, std::string_view utf8, float penX, float baselineY, float size,
             const glm::u8vec4& color) const;

  GLuint Texture() const { return texture_.Id(); }
  // The baked glyphs' texture in pixels.
  glm::ivec2 AtlasSize() const { return atlasSize_; }

 private:
  struct Glyphs;

  float Run(ScreenBatch* batch, std::string_view utf8, float penX, float baselineY, float size,
            const glm::u8vec4& color) const;

  std::vector<unsigned char> data_;
  std::unique_ptr<Glyphs> glyphs_;
  GlName texture_;
  glm::ivec2 atlasSize_{1, 1};
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  float lineHeight_ = 1.2f;
};

// The next character of UTF-8 text at index, moving index past it; U+FFFD for a bad byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& index);

}  // namespace bonk
