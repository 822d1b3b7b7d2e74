/*
 * Builds shapes as closures that map a point to a signed distance, and combines them by wrapping
 * one closure in another. The closures own copies of their inputs, so a shape may outlive the
 * values it was made from. After Intersection or Minus the result can be smaller than the true
 * distance near corners, which matters when it is passed on to Grown or Edge.
 */
#include "SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <utility>

namespace bonk::assetgen::shape {

Distance Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::distance(p, centre) - radius; };
}

Distance RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
  const glm::vec2 inner = halfSize - glm::vec2(radius);
  return [=](glm::vec2 p) {
    // By symmetry one quadrant is enough. With half size (30, 9) and radius 4.5, inner is (25.5,
    // 4.5): the centre gives -4.5 - 4.5 = -9, and a point 30 to the right gives 4.5 - 4.5 = 0. The
    // radius should not exceed the smaller half size.
    const glm::vec2 q = glm::abs(p - centre) - inner;
    const float outside = glm::length(glm::max(q, glm::vec2(0.0f)));
    const float inside = std::min(std::max(q.x, q.y), 0.0f);
    return outside + inside - radius;
  };
}

Distance Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 along = b - a;
    const float length2 = glm::dot(along, along);
    // The nearest point on the segment; when a equals b this falls back to t = 0, which makes a
    // circle.
    const float t =
        length2 > 0.0f ? std::clamp(glm::dot(p - a, along) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + along * t) - radius;
  };
}

Distance Polygon(std::vector<glm::vec2> corners) {
  return [corners = std::move(corners)](glm::vec2 p) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const glm::vec2 a = corners[j];
      const glm::vec2 b = corners[i];
      const glm::vec2 along = b - a;
      const float t = std::clamp(glm::dot(p - a, along) / glm::dot(along, along), 0.0f, 1.0f);
      // A level edge fails the first test, so the division by b.y - a.y never meets zero.
      nearest = std::min(nearest, glm::distance(p, a + along * t));
      // Even-odd crossings of a ray towards +x.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * along.x) {
        inside = !inside;
      }
    }
    return inside ? -nearest : nearest;
  };
}

Distance Star(glm::vec2 centre, float outer, float inner) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, alternating outer and inner; the minus before the cosine puts
    // the first one at the top, as y runs down.
    const float angle = glm::pi<float>() * static_cast<float>(i) / 5.0f;
    const float radius = i % 2 == 0 ? outer : inner;
    corners.push_back(centre + radius * glm::vec2(std::sin(angle), -std::cos(angle)));
  }
  return Polygon(std::move(corners));
}

Distance Grown(Distance shape, float amount) {
  return [shape = std::move(shape), amount](glm::vec2 p) { return shape(p) - amount; };
}

Distance Edge(Distance shape, float halfWidth) {
  return
      [shape = std::move(shape), halfWidth](glm::vec2 p) { return std::abs(shape(p)) - halfWidth; };
}

Distance Union(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Distance Intersection(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Distance Minus(Distance a, Distance b) {
  // Negating b turns it inside out, so this is the intersection of a with everything outside b.
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Distance Turned(Distance shape, glm::vec2 pivot, float degrees) {
  const float radians = glm::radians(degrees);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return [shape = std::move(shape), pivot, c, s](glm::vec2 p) {
    // The point turned back, so the shape itself turns forwards.
    const glm::vec2 d = p - pivot;
    // At 90 degrees, a point 10 to the right of the pivot reads the shape 10 above it, so the
    // shape's top appears on the right.
    return shape(pivot + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
  };
}

Distance Moved(Distance shape, glm::vec2 offset) {
  return [shape = std::move(shape), offset](glm::vec2 p) { return shape(p - offset); };
}

}  // namespace bonk::assetgen::shape
