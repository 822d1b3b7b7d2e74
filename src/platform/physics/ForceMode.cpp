/*
 * Names the force modes in declaration order; the static array keeps the returned span valid.
 */
#include "platform/physics/ForceMode.h"

#include <array>

namespace bonk {

std::span<const std::string_view> EnumNames(ForceMode) {
  static constexpr std::array<std::string_view, 4> kNames{"Force", "Acceleration", "Impulse",
                                                          "VelocityChange"};
  return kNames;
}

}  // namespace bonk
