// Colours written as the usual hex codes (sRGB) and stored as glTF wants them, linear.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>

namespace bonk::assetgen {

glm::vec4 Hex(std::uint32_t rgb);
// Towards white by amount (0 to 1), for glowing trims.
glm::vec4 Lighter(const glm::vec4& color, float amount);

}  // namespace bonk::assetgen
