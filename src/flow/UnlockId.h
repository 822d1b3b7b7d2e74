// Identifiers of the collectable items. Regular items are REG_, epic items EP_; the same
// identifiers serve both the character and the weapon catalogue.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bonk {

enum class UnlockId : std::int32_t {
  REG_1 = 0,
  REG_2 = 1,
  REG_3 = 2,
  REG_4 = 3,
  REG_5 = 4,
  REG_6 = 5,
  REG_7 = 6,
  REG_8 = 7,
  REG_9 = 8,
  EP_1 = 9,
  EP_2 = 10,
  EP_3 = 11,
  EP_4 = 12,
  EP_5 = 13,
  EP_6 = 14,
  EP_7 = 15,
  EP_8 = 16,
  EP_9 = 17,
};

inline constexpr std::array<std::string_view, 18> kUnlockIdNames = {
    "REG_1", "REG_2", "REG_3", "REG_4", "REG_5", "REG_6", "REG_7", "REG_8", "REG_9",
    "EP_1",  "EP_2",  "EP_3",  "EP_4",  "EP_5",  "EP_6",  "EP_7",  "EP_8",  "EP_9",
};

// The names of the values 0, 1, 2... for field reflection and parsing.
inline std::span<const std::string_view> EnumNames(UnlockId) {
  return kUnlockIdNames;
}

inline bool IsDefined(UnlockId id) {
  const auto value = static_cast<std::int32_t>(id);
  return value >= 0 && static_cast<std::size_t>(value) < kUnlockIdNames.size();
}

// The member's name; a value outside the enumeration is written as its number.
inline std::string ToString(UnlockId id) {
  if (!IsDefined(id)) {
    return std::to_string(static_cast<std::int32_t>(id));
  }
  return std::string(kUnlockIdNames[static_cast<std::size_t>(id)]);
}

}  // namespace bonk
