/*
 * Turns shapes, pictures and text into triangles for batch_, to be called between Begin and End.
 * Flat shapes go through Solid and pictures through their own texture, so everything shares one
 * batch and appears in the order of the calls. Fonts are loaded when first asked for, and failures
 * are remembered, so a bad file is neither read nor logged again.
 */
#include "platform/render/gl/ScreenPainter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/gtc/constants.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/AssetPaths.h"

namespace bonk {
namespace {

// Larger circles get more edges: radius 60 gives 30, radius 10 is raised from 5 to 12, and radius
// 200 is cut from 100 to 64.
int SegmentsFor(float radius) {
  return std::clamp(static_cast<int>(radius * 0.5f), 12, 64);
}

// Index 0 lies to the right of the centre and the index runs counter-clockwise. An index equal to
// segments comes back to the start, which lets callers close the circle with i + 1.
glm::vec2 OnCircle(glm::vec2 center, float radius, int index, int segments) {
  const float angle =
      glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(segments);
  return center + radius * glm::vec2(std::cos(angle), std::sin(angle));
}

}  // namespace

// The cache is kept by reference and must outlive the painter.
ScreenPainter::ScreenPainter(GlslDialect dialect, GlTextureCache& textures)
    : textures_(textures), batch_(dialect) {}

void ScreenPainter::Begin(int screenWidth, int screenHeight) {
  width_ = screenWidth;
  height_ = screenHeight;
  batch_.Begin(screenWidth, screenHeight);
}

void ScreenPainter::End() {
  batch_.End();
}

// Flat shapes leave their texture coordinates at zero and take their colour from the vertices.
void ScreenPainter::Solid() {
  batch_.SetTexture(textures_.White().id);
}

void ScreenPainter::FillRect(glm::vec2 min, glm::vec2 max, const Color& color) {
  Solid();
  const glm::u8vec4 c = PackColor(color);
  const ScreenVertex a{min, {}, c};
  const ScreenVertex b{{max.x, min.y}, {}, c};
  const ScreenVertex d{max, {}, c};
  const ScreenVertex e{{min.x, max.y}, {}, c};
  batch_.Triangle(a, b, d);
  batch_.Triangle(a, d, e);
}

void ScreenPainter::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color) {
  // A radius over half the shorter side is cut: a 100 by 40 box with radius 30 gets 20. The
  // corners must be in order, since clamp needs an upper bound that is not below 0.
  radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  // A full-height middle and two shorter side strips leave the four corner squares open. The
  // pieces meet without overlapping, so a see-through colour is not blended twice.
  FillRect({min.x + radius, min.y}, {max.x - radius, max.y}, color);
  FillRect({min.x, min.y + radius}, {min.x + radius, max.y - radius}, color);
  FillRect({max.x - radius, min.y + radius}, {max.x, max.y - radius}, color);
  const glm::u8vec4 c = PackColor(color);
  const int quarter = std::max(SegmentsFor(radius) / 4, 3);
  // The order follows the angle from the top right, counter-clockwise. With 7 steps to a quarter,
  // corner 1 starts at index 7 of 28, a quarter turn, which is the top left; another order would
  // put the arcs in the wrong corners.
  const std::array<glm::vec2, 4> centers = {
      glm::vec2{max.x - radius, max.y - radius}, glm::vec2{min.x + radius, max.y - radius},
      glm::vec2{min.x + radius, min.y + radius}, glm::vec2{max.x - radius, min.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    const glm::vec2 center = centers[static_cast<std::size_t>(corner)];
    for (int i = 0; i < quarter; ++i) {
      const int segments = quarter * 4;
      batch_.Triangle({center, {}, c},
                      {OnCircle(center, radius, corner * quarter + i, segments), {}, c},
                      {OnCircle(center, radius, corner * quarter + i + 1, segments), {}, c});
    }
  }
}

void ScreenPainter::Disc(glm::vec2 center, float radius, const Color& color) {
  Solid();
  const glm::u8vec4 c = PackColor(color);
  const int segments = SegmentsFor(radius);
  for (int i = 0; i < segments; ++i) {
    batch_.Triangle({center, {}, c}, {OnCircle(center, radius, i, segments), {}, c},
                    {OnCircle(center, radius, i + 1, segments), {}, c});
  }
}

void ScreenPainter::Ring(glm::vec2 center, float innerRadius, float outerRadius,
                         const Color& color) {
  Solid();
  const glm::u8vec4 c = PackColor(color);
  // Both edges use the outer circle's count, so equal indices lie on the same ray and each step is
  // a plain quad.
  const int segments = SegmentsFor(outerRadius);
  for (int i = 0; i < segments; ++i) {
    const ScreenVertex a{OnCircle(center, innerRadius, i, segments), {}, c};
    const ScreenVertex b{OnCircle(center, outerRadius, i, segments), {}, c};
    const ScreenVertex d{OnCircle(center, outerRadius, i + 1, segments), {}, c};
    const ScreenVertex e{OnCircle(center, innerRadius, i + 1, segments), {}, c};
    batch_.Triangle(a, b, d);
    batch_.Triangle(a, d, e);
  }
}

void ScreenPainter::Quad(const std::array<glm::vec2, 4>& corners,
                         const std::array<glm::vec2, 4>& uvs, GLuint texture, const Color& color) {
  batch_.SetTexture(texture);
  const glm::u8vec4 c = PackColor(color);
  // The corners must go round the quad, because it is split along the line from the first to the
  // third.
  const ScreenVertex a{corners[0], uvs[0], c};
  const ScreenVertex b{corners[1], uvs[1], c};
  const ScreenVertex d{corners[2], uvs[2], c};
  const ScreenVertex e{corners[3], uvs[3], c};
  batch_.Triangle(a, b, d);
  batch_.Triangle(a, d, e);
}

void ScreenPainter::Fan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs,
                        GLuint texture, const Color& color) {
  // Fewer than three points have no area, and each point needs its own texture coordinate at the
  // same index.
  if (points.size() < 3 || uvs.size() != points.size()) {
    return;
  }
  batch_.SetTexture(texture);
  const glm::u8vec4 c = PackColor(color);
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    batch_.Triangle({points[0], uvs[0], c}, {points[i], uvs[i], c}, {points[i + 1], uvs[i + 1], c});
  }
}

const GlFont* ScreenPainter::LoadFont(std::unique_ptr<GlFont>& slot, bool& tried,
                                      std::string_view asset) {
  if (slot || tried) {
    return slot.get();
  }
  // Set before loading, so that a failed attempt counts too; an empty slot alone could not tell a
  // failure from a font not yet asked for.
  tried = true;
  try {
    slot = std::make_unique<GlFont>(AssetPaths::Resolve(AssetPath{std::string(asset)}));
  } catch (const std::exception& error) {
    Log::Error("Text cannot be drawn: {}", error.what());
  }
  return slot.get();
}

const GlFont* ScreenPainter::Font(bool bold) {
  if (bold) {
    // A bold font that does not load falls through to the regular one, so text is still drawn,
    // only lighter.
    if (const GlFont* font = LoadFont(bold_, triedBold_, kBoldFont)) {
      return font;
    }
  }
  return LoadFont(regular_, triedRegular_, kRegularFont);
}

const GlFont* ScreenPainter::Font(const AssetPath& file, bool bold) {
  if (file.IsEmpty()) {
    return Font(bold);
  }
  // The built-in fonts named as files are the same fonts, baked once.
  if (file.path == kBoldFont) {
    return Font(true);
  }
  if (file.path == kRegularFont) {
    return Font(false);
  }
  const auto found = files_.find(file.path);
  if (found != files_.end()) {
    // A null entry marks a file that failed before; the default font is returned without another
    // read.
    return found->second ? found->second.get() : Font(bold);
  }
  // The lookup adds a null entry before loading, and that entry stays as the mark of failure if
  // the constructor throws.
  std::unique_ptr<GlFont>& slot = files_[file.path];
  try {
    slot = std::make_unique<GlFont>(AssetPaths::Resolve(file));
  } catch (const std::exception& error) {
    Log::Error("Font {}: {}; the default font stands in", file.path, error.what());
    return Font(bold);
  }
  return slot.get();
}

float ScreenPainter::TextWidth(std::string_view utf8, float size, bool bold) {
  const GlFont* font = Font(bold);
  return font ? font->Measure(utf8, size) : 0.0f;
}

float ScreenPainter::TextDescent(float size, bool bold) {
  const GlFont* font = Font(bold);
  return font ? font->Descent(size) : 0.0f;
}

float ScreenPainter::Text(std::string_view utf8, float penX, float baselineY, float size,
                          const Color& color, bool bold) {
  const GlFont* font = Font(bold);
  if (!font) {
    // The pen stays where it was, so text laid out after this one is not shifted.
    return penX;
  }
  return Text(*font, utf8, penX, baselineY, size, color);
}

float ScreenPainter::Text(const GlFont& font, std::string_view utf8, float penX, float baselineY,
                          float size, const Color& color) {
  // The font's texture has to be chosen before the glyphs go into the batch, or they would be
  // drawn with the previous one.
  batch_.SetTexture(font.Texture());
  return font.Draw(batch_, utf8, penX, baselineY, size, PackColor(color));
}

}  // namespace bonk
