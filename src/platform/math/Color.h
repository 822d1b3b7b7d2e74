// Colours are RGBA with components from 0 to 1.
#pragma once

#include <glm/vec4.hpp>

namespace bonk {

using Color = glm::vec4;

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Blends every channel, alpha included; t clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

}  // namespace bonk
