// Draws flat shapes, pictures and text over the frame in screen pixels (from the bottom-left
// corner): what overlays and the user interface are made of. Fonts come from the assets'
// fonts folder; without them text is left out, with one log line.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/FieldVisitor.h"
#include "platform/math/Color.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/ScreenBatch.h"

namespace bonk {

class ScreenPainter {
 public:
  static constexpr std::string_view kRegularFont = "fonts/DejaVuSans.ttf";
  static constexpr std::string_view kBoldFont = "fonts/DejaVuSans-Bold.ttf";

  ScreenPainter(GlslDialect dialect, GlTextureCache& textures);

  void Begin(int screenWidth, int screenHeight);
  void End();
  int Width() const { return width_; }
  int Height() const { return height_; }
  GlTextureCache& Textures() { return textures_; }

  void FillRect(glm::vec2 min, glm::vec2 max, const Color& color);
  void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color);
  void Disc(glm::vec2 center, float radius, const Color& color);
  void Ring(glm::vec2 center, float innerRadius, float outerRadius, const Color& color);
  // A picture on a quad: corners bottom-left, bottom-right, top-right, top-left; uv in the
  // picture's own terms (v = 0 at its top row) for the same corners.
  void Quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
            GLuint texture, const Color& color);
  // A convex polygon drawn as a fan around its first point.
  void Fan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs, GLuint texture,
           const Color& color);

  // Null when the font file is missing or broken.
  const GlFont* Font(bool bold);
  // A font file of the assets, read once; the default font when the path is empty or the
  // file does not read (logged once).
  const GlFont* Font(const AssetPath& file, bool bold);
  float TextWidth(std::string_view utf8, float size, bool bold);
  // How far the font reaches below the baseline (negative); 0 without a font.
  float TextDescent(float size, bool bold);
  // One line from the pen's left end on the baseline; returns the pen after it.
  float Text(std::string_view utf8, float penX, float baselineY, float size, const Color& color,
             bool bold);
  float Text(const GlFont& font, std::string_view utf8, float penX, float baselineY, float size,
             const Color& color);

 private:
  const GlFont* LoadFont(std::unique_ptr<GlFont>& slot, bool& tried, std::string_view asset);
  void Solid();

  GlTextureCache& textures_;
  ScreenBatch batch_;
  int width_ = 1;
  int height_ = 1;
  std::unique_ptr<GlFont> regular_;
  std::unique_ptr<GlFont> bold_;
  bool triedRegular_ = false;
  bool triedBold_ = false;
  // Null for files that did not read.
  std::map<std::string, std::unique_ptr<GlFont>> files_;
};

}  // namespace bonk
