/*
 * Turns an alignment into its name or its share of free space, both by the enumerator's number, so
 * names and enumerators must keep the same row-by-row order.
 */
#include "platform/ui/Alignment.h"

#include <array>

namespace bonk {
namespace {

constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

std::span<const std::string_view> EnumNames(Alignment) {
  return kNames;
}

glm::vec2 AlignmentFactors(Alignment alignment) {
  // MiddleRight is 5: column 2, row 1, giving (1, 0.5).
  const int index = static_cast<int>(alignment);
  const int column = index % 3;
  const int row = index / 3;
  return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

}  // namespace bonk
