// One element of the UI as a drawing backend sees it, in the order to draw (back to front).
#pragma once

#include <array>
#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"

namespace bonk {

class Graphic;

struct UiDrawItem {
  // An Image or a Label: sprite, material, fill shape, or text runs and alignment.
  const Graphic* graphic = nullptr;
  // Screen pixels from the bottom-left: bottom-left, bottom-right, top-right and top-left
  // corners of the element's rectangle, turned and scaled as the hierarchy says.
  std::array<glm::vec2, 4> corners{};
  // The axis-aligned screen rectangle around the corners.
  Rect bounds;
  // The graphic's colour times its tint; text runs are multiplied by `tint` alone.
  Color color = kWhite;
  Color tint = kWhite;
  // Screen pixels per canvas unit at this element, for font sizes.
  float scale = 1.0f;
};

}  // namespace bonk
