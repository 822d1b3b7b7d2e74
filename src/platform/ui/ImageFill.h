// How much of an image shows: a fill amount from 0 to 1, growing from an edge (horizontal,
// vertical) or sweeping round the centre (radial). The shape is given in the image's unit
// square, (0, 0) bottom-left to (1, 1) top-right, so a drawing backend maps it onto the
// rectangle and the sprite's texture coordinates alike.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace bonk {

enum class FillMethod { Horizontal, Vertical, Radial360 };

std::span<const std::string_view> EnumNames(FillMethod);

// fillOrigin values: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1; Radial360 Bottom 0,
// Right 1, Top 2, Left 3.
struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  int origin = 0;
  // Radial only: the sweep direction as seen on screen.
  bool clockwise = true;

  // The shown part of the unit square, as a polygon to draw as a fan around its first point;
  // empty at 0. Amounts outside [0, 1] are clamped, and not-a-number counts as 0.
  std::vector<glm::vec2> Shape(float amount) const;
  // The same into shape (emptied first), so a caller drawing every frame can keep one vector.
  void Shape(float amount, std::vector<glm::vec2>& shape) const;
};

// Clamped to [0, 1]; not-a-number gives 0, so a bad division shows an empty bar.
float ClampFillAmount(float amount);

}  // namespace bonk
