/*
 * Draws a mesh into a square sprite with a small software rasteriser. The corners are turned to
 * face the viewer, measured, and fitted by one scale onto a grid with kSamples samples along each
 * side of a pixel. Each triangle gets one lit colour, and a depth test in SampleGrid decides which
 * triangle a sample shows. The samples are then averaged down to pixels, with coverage as the
 * alpha.
 */
#include "MeshPortrait.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <limits>

namespace bonk::assetgen {
namespace {

constexpr int kSamples = 4;
constexpr float kAmbient = 0.45f;
constexpr float kDiffuse = 0.65f;

// The sRGB transfer curve, the inverse of the one in the palette. The clamp matters because full
// light reaches 0.45 + 0.65 = 1.1.
float ToSrgb(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::mat3 ViewTurn(const PortraitView& view) {
  const glm::mat4 yaw = glm::rotate(glm::mat4(1.0f), glm::radians(view.yaw), {0, 1, 0});
  const glm::mat4 pitch = glm::rotate(glm::mat4(1.0f), glm::radians(view.pitch), {1, 0, 0});
  const glm::mat4 roll = glm::rotate(glm::mat4(1.0f), glm::radians(-view.roll), {0, 0, 1});
  // Read from the right: yaw turns the model first, then pitch tilts it, then roll turns the
  // picture. Roll is negated above because a positive turn about +Z looks anticlockwise to a
  // viewer on that side.
  return glm::mat3(roll * pitch * yaw);
}

// The samples of one picture being drawn: colour and nearness, `size` samples a side.
struct SampleGrid {
  // Depth starts at the lowest float so that the first triangle to reach a sample wins, and alpha
  // 0 marks samples nothing has reached. The side member must stay declared before the two
  // vectors, whose sizes are computed from it.
  explicit SampleGrid(int samplesPerSide)
      : side(samplesPerSide),
        color(static_cast<std::size_t>(side * side), glm::vec4(0.0f)),
        depth(static_cast<std::size_t>(side * side), -std::numeric_limits<float>::max()) {}

  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                const glm::vec4& paint) {
    const auto edge = [](const glm::vec3& p, const glm::vec3& q, float x, float y) {
      return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    // Twice the signed area. Dividing the edge values by it cancels the sign, so both windings
    // fill alike, which the thin sheets and the flipped picture rows rely on.
    const float area = edge(a, b, c.x, c.y);
    if (std::abs(area) < 1e-9f) {
      return;
    }
    // Clamping the box to the grid also cuts off what a bust leaves below the bottom edge.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        // Each weight is 1 at its own corner and 0 along the opposite edge; a negative one puts
        // the sample outside the triangle.
        const float wa = edge(b, c, px, py) / area;
        const float wb = edge(c, a, px, py) / area;
        const float wc = 1.0f - wa - wb;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
          continue;
        }
        const float z = wa * a.z + wb * b.z + wc * c.z;
        const std::size_t at = static_cast<std::size_t>(y * side + x);
        // A larger z is nearer the viewer. On a tie the triangle drawn first stays.
        if (z > depth[at]) {
          depth[at] = z;
          color[at] = paint;
        }
      }
    }
  }

  int side;
  std::vector<glm::vec4> color;
  std::vector<float> depth;
};

glm::vec4 Lit(const glm::vec4& linear, glm::vec3 normal) {
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.7f, 0.6f));
  // Faces seen from behind (thin sheets) are lit as their front.
  if (normal.z < 0.0f) {
    normal = -normal;
  }
  const float shade = kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, light));
  const glm::vec3 rgb = glm::vec3(linear) * shade;
  return {ToSrgb(rgb.r), ToSrgb(rgb.g), ToSrgb(rgb.b), 1.0f};
}

}  // namespace

SpriteCanvas MeshPortrait(const MeshData& mesh, const PortraitView& view, int size) {
  const glm::mat3 turn = ViewTurn(view);
  std::vector<glm::vec3> points;
  points.reserve(mesh.positions.size());
  glm::vec2 low(std::numeric_limits<float>::max());
  glm::vec2 high(-std::numeric_limits<float>::max());
  for (const glm::vec3& position : mesh.positions) {
    points.push_back(turn * position);
    low = glm::min(low, glm::vec2(points.back()));
    high = glm::max(high, glm::vec2(points.back()));
  }
  // With a model from y = 0 to 2 and keepTop 0.5, low.y becomes 1, so only the upper half is
  // fitted.
  low.y = high.y - (high.y - low.y) * view.keepTop;
  const int side = size * kSamples;
  const float usable = static_cast<float>(side) * (1.0f - 2.0f * view.margin);
  const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-6f));
  // One scale for both axes keeps the proportions. For side 400 and margin 0.08, usable is 336; a
  // bust taller than wide ends at 200 + 168 = 368, and the shift below adds 32 to reach row 400.
  const float scale = usable / std::max(extent.x, extent.y);
  // A bust fills the picture down to its bottom edge.
  const glm::vec2 middle(
      (low.x + high.x) * 0.5f,
      (low.y + high.y) * 0.5f +
          (view.keepTop < 1.0f ? view.margin * static_cast<float>(side) / scale : 0.0f));
  const auto onGrid = [&](const glm::vec3& p) {
    const glm::vec2 q = (glm::vec2(p) - middle) * scale;
    // Up on the model is up on the picture, whose rows run downwards.
    return glm::vec3(static_cast<float>(side) * 0.5f + q.x, static_cast<float>(side) * 0.5f - q.y,
                     p.z);
  };

  SampleGrid grid(side);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t ia = mesh.indices[i];
    const std::uint32_t ib = mesh.indices[i + 1];
    const std::uint32_t ic = mesh.indices[i + 2];
    // The first corner speaks for the whole triangle, as faces share one normal. The turn is a
    // pure rotation, so it can be applied to normals directly.
    const glm::vec4 paint = Lit(mesh.colors[ia], glm::normalize(turn * mesh.normals[ia]));
    grid.Triangle(onGrid(points[ia]), onGrid(points[ib]), onGrid(points[ic]), paint);
  }

  SpriteCanvas canvas(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 sum(0.0f);
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const glm::vec4& sample =
              grid.color[static_cast<std::size_t>((y * kSamples + sy) * side + x * kSamples + sx)];
          if (sample.a > 0.0f) {
            sum += glm::vec3(sample);
            ++covered;
          }
        }
      }
      // Dividing by the covered samples, not by all 16, keeps outlines from darkening; 4 covered
      // samples give alpha 0.25.
      if (covered > 0) {
        canvas.Set(x, y,
                   glm::vec4(sum / static_cast<float>(covered),
                             static_cast<float>(covered) / (kSamples * kSamples)));
      }
    }
  }
  return canvas;
}

}  // namespace bonk::assetgen
