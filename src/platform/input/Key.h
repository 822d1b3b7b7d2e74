// The keyboard keys the game and its desktop stand-ins read.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace bonk {

enum class Key {
  A,
  D,
  S,
  W,
  Space,
  Return,
  Escape,
  Up,
  Down,
  Left,
  Right,
  F1,
  F11,
};

inline constexpr std::size_t kKeyCount = 13;

std::span<const std::string_view> EnumNames(Key);

}  // namespace bonk
