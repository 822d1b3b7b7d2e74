// The frame-rate line in the top-left corner, switched on and off with F2.
#pragma once

#include <string>

#include "platform/render/gl/ScreenOverlay.h"

namespace bonk {

class GlRenderer;

class StatsOverlay final : public ScreenOverlay {
 public:
  explicit StatsOverlay(const GlRenderer& renderer) : renderer_(renderer) {}

  void Toggle() { shown_ = !shown_; }
  bool Shown() const { return shown_; }
  // Real seconds the last frame took.
  void Record(float frameSeconds);
  void Draw(ScreenPainter& painter) override;

 private:
  const GlRenderer& renderer_;
  bool shown_ = false;
  float smoothed_ = 1.0f / 60.0f;
  std::string line_;
};

}  // namespace bonk
