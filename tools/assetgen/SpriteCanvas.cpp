/*
 * Paints antialiased shapes into a grid of straight-alpha colours and saves it as a PNG. Fill and
 * Shadow turn a shape's distance at each pixel centre into a strength, and Blend composites the
 * colour at that strength, so later calls lie on top of earlier ones. BleedEdges belongs after the
 * last painting step, since it changes only the hidden colour of transparent pixels.
 */
#include "SpriteCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <stdexcept>

namespace bonk::assetgen {
namespace {

glm::vec2 Centre(int x, int y) {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// Rounds to the nearest step after clamping, so 0.5 becomes 128 and values outside 0 to 1 cannot
// wrap.
std::uint8_t Byte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// A one pixel wide ramp centred on the edge: distance -0.5 gives 1, 0 gives 0.5, and 0.5 or more
// gives 0.
float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)) {}

// Straight-alpha "over": colours are weighted by their alpha, then divided by the combined alpha.
// A 0.5 source over a 0.5 pixel gives below 0.25 and alpha 0.75, so the new colour counts for two
// thirds. The early return also keeps that division away from zero.
void SpriteCanvas::Blend(std::size_t index, const glm::vec4& color, float coverage) {
  const float source = color.a * coverage;
  if (source <= 0.0f) {
    return;
  }
  glm::vec4& pixel = pixels_[index];
  const float below = pixel.a * (1.0f - source);
  const float alpha = source + below;
  const glm::vec3 rgb = (glm::vec3(color) * source + glm::vec3(pixel) * below) / alpha;
  pixel = glm::vec4(rgb, alpha);
}

void SpriteCanvas::Fill(const Distance& shape, const glm::vec4& color) {
  Fill(shape, [&color](glm::vec2) { return color; });
}

void SpriteCanvas::Fill(const Distance& shape, const Shade& shade) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p = Centre(x, y);
      const float coverage = Coverage(shape(p));
      if (coverage > 0.0f) {
        Blend(Index(x, y), shade(p), coverage);
      }
    }
  }
}

void SpriteCanvas::Shadow(const Distance& shape, float blur, const glm::vec4& color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Inside the shape the distance is clamped to 0, so the shadow is at full strength there; it
      // is half as strong at blur / 2. The blur must be above zero because it divides.
      const float d = std::max(shape(Centre(x, y)), 0.0f) / blur;
      const float strength = 1.0f - glm::smoothstep(0.0f, 1.0f, d);
      Blend(Index(x, y), color, strength);
    }
  }
}

void SpriteCanvas::Erase(const Distance& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      pixels_[Index(x, y)].a *= 1.0f - Coverage(shape(Centre(x, y)));
    }
  }
}

// Spreads the picture's alpha by a disc: each pixel takes the strongest alpha in reach, weighted
// by how well the radius covers it. The work grows with the square of the radius.
void SpriteCanvas::Outline(float radius, const glm::vec4& color) {
  const int reach = static_cast<int>(std::ceil(radius));
  // The outline goes to a second canvas because the loop still reads this picture's original
  // alpha.
  SpriteCanvas under(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float strongest = 0.0f;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx;
          const int sy = y + dy;
          // Neighbours beyond the border are skipped, and the outline is cut off there, so shapes
          // need a margin of their own.
          if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) {
            continue;
          }
          const float away = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
          const float weight = Coverage(away - radius);
          strongest = std::max(strongest, At(sx, sy).a * weight);
        }
      }
      under.Blend(Index(x, y), color, strongest);
    }
  }
  under.Over(*this);
  pixels_ = std::move(under.pixels_);
}

void SpriteCanvas::Over(const SpriteCanvas& top) {
  if (top.width_ != width_ || top.height_ != height_) {
    throw std::invalid_argument("SpriteCanvas::Over: the pictures differ in size");
  }
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    Blend(i, top.pixels_[i], 1.0f);
  }
}

void SpriteCanvas::BleedEdges() {
  // Colour travels one pixel per pass, so it reaches 8 pixels out; transparent pixels farther away
  // keep the colour they had.
  constexpr int kPasses = 8;
  std::vector<bool> known(pixels_.size());
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    known[i] = pixels_[i].a > 0.0f;
  }
  for (int pass = 0; pass < kPasses; ++pass) {
    // Newly coloured pixels count only from the next pass. Marking them in `known` at once would
    // smear colours along the scan direction.
    std::vector<bool> next = known;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (known[Index(x, y)]) {
          continue;
        }
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int sx = x + dx;
            const int sy = y + dy;
            if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_ && known[Index(sx, sy)]) {
              sum += glm::vec3(At(sx, sy));
              ++count;
            }
          }
        }
        if (count > 0) {
          // Alpha stays 0, so the picture looks the same unfiltered.
          pixels_[Index(x, y)] = glm::vec4(sum / static_cast<float>(count), 0.0f);
          next[Index(x, y)] = true;
        }
      }
    }
    known = std::move(next);
  }
}

std::vector<std::uint8_t> SpriteCanvas::Rgba8() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  for (const glm::vec4& pixel : pixels_) {
    for (int c = 0; c < 4; ++c) {
      bytes.push_back(Byte(pixel[c]));
    }
  }
  return bytes;
}

void SpriteCanvas::WritePng(const std::filesystem::path& file) const {
  const std::vector<std::uint8_t> bytes = Rgba8();
  if (stbi_write_png(file.string().c_str(), width_, height_, 4, bytes.data(), width_ * 4) == 0) {
    throw std::runtime_error("cannot write the picture " + file.string());
  }
}

}  // namespace bonk::assetgen
