/*
 * Converts hex colours to linear light and blends colours towards white.
 */
#include "Palette.h"

#include <cmath>
#include <glm/common.hpp>

namespace bonk::assetgen {
namespace {

float ToLinear(std::uint32_t channel) {
  // The mask drops the higher channels: 0xFFB300 shifted by 8 is 0xFFB3, of which 0xB3 remains.
  const float c = static_cast<float>(channel & 0xFFu) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

glm::vec4 Hex(std::uint32_t rgb) {
  return {ToLinear(rgb >> 16), ToLinear(rgb >> 8), ToLinear(rgb), 1.0f};
}

glm::vec4 Lighter(const glm::vec4& color, float amount) {
  return glm::mix(color, glm::vec4(1.0f), amount);
}

}  // namespace bonk::assetgen
