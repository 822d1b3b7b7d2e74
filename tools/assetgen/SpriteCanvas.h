// A small RGBA picture painted from shapes given as signed distances, so every edge is
// antialiased by how far the pixel's centre lies from it. Colours are sRGB with straight
// alpha, the way the UI tints and blends them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace bonk::assetgen {

// Signed distance in pixels from a point to a shape's edge: negative inside.
using Distance = std::function<float(glm::vec2)>;
// The paint's colour at a point, for gradients.
using Shade = std::function<glm::vec4(glm::vec2)>;

class SpriteCanvas {
 public:
  // Fully transparent. Points are in pixels, (0, 0) the top-left corner, y down.
  SpriteCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(const Distance& shape, const glm::vec4& color);
  void Fill(const Distance& shape, const Shade& shade);
  // A blurred copy of the shape, fading over `blur` pixels outside its edge.
  void Shadow(const Distance& shape, float blur, const glm::vec4& color);
  // Cuts the shape out of what is painted, leaving it transparent.
  void Erase(const Distance& shape);
  // Paints `color` under the picture wherever it lies within `radius` of painted pixels.
  void Outline(float radius, const glm::vec4& color);
  // Lays a picture of the same size over this one.
  void Over(const SpriteCanvas& top);
  // Transparent pixels take the colour of their painted neighbours, so that filtering and
  // smaller mipmap levels do not bleed a foreign colour into the edges.
  void BleedEdges();

  glm::vec4 At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, const glm::vec4& color) { pixels_[Index(x, y)] = color; }

  std::vector<std::uint8_t> Rgba8() const;
  // Throws std::runtime_error naming the file when it cannot be written.
  void WritePng(const std::filesystem::path& file) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  void Blend(std::size_t index, const glm::vec4& color, float coverage);

  int width_;
  int height_;
  std::vector<glm::vec4> pixels_;
};

// How much of a pixel a shape covers, from the distance of the pixel's centre to its edge.
float Coverage(float distance);

}  // namespace bonk::assetgen
