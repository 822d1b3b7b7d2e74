/*
 * Accepts only positive sides, which keeps Aspect from dividing by zero; a rejected size leaves
 * the previous one in place.
 */
#include "platform/render/Screen.h"

#include <fmt/format.h>

#include <stdexcept>

namespace bonk {

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(
        fmt::format("screen size {} x {}: both sides must be positive", width, height));
  }
  width_ = width;
  height_ = height;
}

void Screen::Reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
}

}  // namespace bonk
