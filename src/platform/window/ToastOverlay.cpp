/*
 * Stacks the live toasts upwards from a tenth of the screen height, newest at the bottom, and
 * fades each one out at its end.
 */
#include "platform/window/ToastOverlay.h"

#include <algorithm>

#include "platform/render/gl/ScreenPainter.h"

namespace bonk {
namespace {

constexpr float kFadeSeconds = 0.3f;

}  // namespace

void ToastOverlay::Draw(ScreenPainter& painter) {
  // One reading of the clock serves both the expiry and the fade, so each toast listed has time
  // left.
  const auto now = ToastBoard::Clock::now();
  const auto& toasts = toasts_->Current(now);
  const float height = static_cast<float>(painter.Height());
  const float size = std::max(height * 0.026f, 12.0f);
  const float padding = size * 0.6f;
  const float boxHeight = size + 2.0f * padding;
  float bottom = height * 0.1f;
  for (auto toast = toasts.rbegin(); toast != toasts.rend(); ++toast) {
    const std::chrono::duration<float> left = toast->until - now;
    // Opaque until 0.3 seconds remain, then fading evenly: 0.15 seconds left gives 0.5.
    const float alpha = std::clamp(left.count() / kFadeSeconds, 0.0f, 1.0f);
    const float width = painter.TextWidth(toast->text, size, false) + 2.0f * padding;
    const float x = (static_cast<float>(painter.Width()) - width) * 0.5f;
    painter.RoundedRect({x, bottom}, {x + width, bottom + boxHeight}, boxHeight * 0.5f,
                        Color{0.1f, 0.1f, 0.12f, 0.82f * alpha});
    painter.Text(toast->text, x + padding, bottom + padding - painter.TextDescent(size, false),
                 size, Color{1.0f, 1.0f, 1.0f, alpha}, false);
    // The step is one box plus a gap, so older messages sit higher.
    bottom += boxHeight + padding * 0.6f;
  }
}

}  // namespace bonk
