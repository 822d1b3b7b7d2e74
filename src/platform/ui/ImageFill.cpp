#include "platform/ui/ImageFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace bonk {
namespace {

constexpr std::array<std::string_view, 3> kMethodNames = {"Horizontal", "Vertical", "Radial360"};

constexpr float kPi = std::numbers::pi_v<float>;

void Box(glm::vec2 low, glm::vec2 high, std::vector<glm::vec2>& shape) {
  shape.insert(shape.end(), {low, {high.x, low.y}, high, {low.x, high.y}});
}

// Where a ray from the centre at this angle leaves the unit square.
glm::vec2 EdgePoint(float radians) {
  const glm::vec2 direction(std::cos(radians), std::sin(radians));
  const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
  return glm::vec2(0.5f) + direction * reach;
}

void Radial(int origin, bool clockwise, float amount, std::vector<glm::vec2>& shape) {
  // Bottom, right, top, left.
  const std::array<float, 4> starts = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
  const float start = starts[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
  const float sign = clockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * kPi;
  shape.insert(shape.end(), {glm::vec2(0.5f), EdgePoint(start)});
  // The square's corners lie every quarter turn from 45 degrees; the fan must bend round each
  // corner it passes.
  const float firstCorner = 0.25f * kPi;
  for (int k = -8; k <= 8; ++k) {
    const float corner = firstCorner + 0.5f * kPi * static_cast<float>(k);
    const float along = (corner - start) * sign;
    if (along > 0.0f && along < sweep) {
      shape.push_back(EdgePoint(corner));
    }
  }
  // Corners were found in order of k; a clockwise sweep meets them in the reverse order.
  if (clockwise) {
    std::reverse(shape.begin() + 2, shape.end());
  }
  shape.push_back(EdgePoint(start + sign * sweep));
}

}  // namespace

std::span<const std::string_view> EnumNames(FillMethod) {
  return kMethodNames;
}

float ClampFillAmount(float amount) {
  if (std::isnan(amount)) {
    return 0.0f;
  }
  return std::clamp(amount, 0.0f, 1.0f);
}

std::vector<glm::vec2> ImageFill::Shape(float amount) const {
  std::vector<glm::vec2> shape;
  Shape(amount, shape);
  return shape;
}

void ImageFill::Shape(float amount, std::vector<glm::vec2>& shape) const {
  shape.clear();
  const float fill = ClampFillAmount(amount);
  if (fill <= 0.0f) {
    return;
  }
  if (fill >= 1.0f) {
    Box(glm::vec2(0.0f), glm::vec2(1.0f), shape);
    return;
  }
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1) {
        Box({1.0f - fill, 0.0f}, {1.0f, 1.0f}, shape);
      } else {
        Box({0.0f, 0.0f}, {fill, 1.0f}, shape);
      }
      return;
    case FillMethod::Vertical:
      if (origin == 1) {
        Box({0.0f, 1.0f - fill}, {1.0f, 1.0f}, shape);
      } else {
        Box({0.0f, 0.0f}, {1.0f, fill}, shape);
      }
      return;
    case FillMethod::Radial360:
      Radial(origin, clockwise, fill, shape);
      return;
  }
}

}  // namespace bonk
