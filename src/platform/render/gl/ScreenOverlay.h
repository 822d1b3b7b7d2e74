// Something drawn over the world at the end of every frame: the user interface, the on-screen
// joystick, messages. Overlays draw in the order they were added.
#pragma once

namespace bonk {

class ScreenPainter;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void Draw(ScreenPainter& painter) = 0;
};

}  // namespace bonk
