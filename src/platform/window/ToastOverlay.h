// Draws the toast messages near the bottom of the screen, newest lowest, fading out at the
// end of their time.
#pragma once

#include <memory>

#include "platform/render/gl/ScreenOverlay.h"
#include "platform/window/ToastBoard.h"

namespace bonk {

class ToastOverlay final : public ScreenOverlay {
 public:
  explicit ToastOverlay(std::shared_ptr<ToastBoard> toasts) : toasts_(std::move(toasts)) {}
  void Draw(ScreenPainter& painter) override;

 private:
  std::shared_ptr<ToastBoard> toasts_;
};

}  // namespace bonk
