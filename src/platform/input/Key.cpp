/*
 * Supplies the key names in the order of the Key enumerators, so both lists must change together.
 */
#include "platform/input/Key.h"

#include <array>

namespace bonk {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "D", "S", "W", "Space", "Return", "Escape", "Up", "Down", "Left", "Right", "F1", "F11",
};

}  // namespace

std::span<const std::string_view> EnumNames(Key) {
  return kNames;
}

}  // namespace bonk
