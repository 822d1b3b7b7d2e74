/*
 * Gives the enum's names in value order, so each value indexes its own name.
 */
#include "enemies/AIDifficulty.h"

#include <array>

namespace bonk {
namespace {

constexpr std::array<std::string_view, 3> kNames = {"HarmLess", "MightKillYou", "Brutal"};

}  // namespace

std::span<const std::string_view> EnumNames(AIDifficulty) {
  return kNames;
}

}  // namespace bonk
