// Sizes of the round arena that the floors are built to and the scene places them by: the
// floor's top is at y = 0 in the model, a low wall stands on its edge.
#pragma once

namespace bonk::assetgen {

inline constexpr float kFloorRadius = 90.0f;
inline constexpr float kFloorThickness = 1.5f;
// The wall's inner face; the floor inside it is the walkable part.
inline constexpr float kWallInnerRadius = 88.0f;
inline constexpr float kWallHeight = 1.6f;
// Corners of the floor's outline and of the wall.
inline constexpr int kArenaSides = 24;

}  // namespace bonk::assetgen
