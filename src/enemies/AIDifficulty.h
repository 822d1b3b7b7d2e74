// An enemy's attitude towards the player; also the difficulty of a level record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bonk {

enum class AIDifficulty : std::int32_t {
  // Never hunts or harms the player; turns away on bumping into it.
  HarmLess = 0,
  // Hunts the player only when it is ahead, more than 3 units along the enemy's facing.
  MightKillYou = 1,
  // Hunts the player within its view radius in any direction.
  Brutal = 2,
};

std::span<const std::string_view> EnumNames(AIDifficulty);

}  // namespace bonk
