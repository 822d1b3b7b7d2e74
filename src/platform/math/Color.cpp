/*
 * Blends colours channel by channel; Lerp limits t and leaves the arithmetic to LerpUnclamped.
 */
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace bonk {

Color LerpUnclamped(const Color& a, const Color& b, float t) {
  return a + (b - a) * t;
}

Color Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

}  // namespace bonk
