// Where text sits in a label, or a block of children in a layout group.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string_view>

namespace bonk {

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

std::span<const std::string_view> EnumNames(Alignment);

// The share of free space on the left (x) and below (y): (0, 1) for UpperLeft, (0.5, 0.5) for
// MiddleCenter, (1, 0) for LowerRight.
glm::vec2 AlignmentFactors(Alignment alignment);

}  // namespace bonk
