// Draws the floating joystick while a finger steers it: a faint base where the finger went
// down and a knob that follows the drag, both at the stick's radius on this screen.
#pragma once

#include "platform/render/gl/ScreenOverlay.h"

namespace bonk {

class World;

class JoystickOverlay final : public ScreenOverlay {
 public:
  explicit JoystickOverlay(World& world) : world_(world) {}
  void Draw(ScreenPainter& painter) override;

 private:
  World& world_;
};

}  // namespace bonk
