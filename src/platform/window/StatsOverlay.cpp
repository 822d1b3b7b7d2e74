/*
 * Shows a smoothed frame time fed by Record, next to the counts of the renderer's last frame.
 * Record doesn't depend on shown_, so the average is current when the line is switched on.
 */
#include "platform/window/StatsOverlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/ScreenPainter.h"

namespace bonk {

void StatsOverlay::Record(float frameSeconds) {
  // Moves a tenth of the way to each new time: from 20 ms, a 120 ms frame gives 30 ms. The clamp
  // counts a long stall as one second at most.
  smoothed_ += (std::clamp(frameSeconds, 0.0f, 1.0f) - smoothed_) * 0.1f;
}

void StatsOverlay::Draw(ScreenPainter& painter) {
  if (!shown_) {
    return;
  }
  const GlRenderer::FrameStats& stats = renderer_.LastFrame();
  line_ = fmt::format("{:.0f} fps  {:.1f} ms  meshes {}  particles {}", 1.0f / smoothed_,
                      smoothed_ * 1000.0f, stats.meshes, stats.particles);
  const float size = std::max(static_cast<float>(painter.Height()) * 0.018f, 11.0f);
  const float top = static_cast<float>(painter.Height()) - size * 0.6f;
  painter.FillRect({0.0f, top - size * 1.3f},
                   {painter.TextWidth(line_, size, false) + size, top + size * 0.4f},
                   Color{0.0f, 0.0f, 0.0f, 0.5f});
  painter.Text(line_, size * 0.5f, top - size, size, kWhite, false);
}

}  // namespace bonk
