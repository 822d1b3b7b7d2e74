// What the on-screen controls tell the input layer so that the joystick can share the screen
// with them: whether a press landed on a control, and how large the stick is on this screen.
#pragma once

#include <glm/vec2.hpp>

namespace bonk {

class Joystick;

class ScreenControls {
 public:
  virtual ~ScreenControls() = default;
  // True when a press at this screen point belongs to a control (a button, a slider).
  virtual bool ControlAt(glm::vec2 screen) const = 0;
  // Screen pixels per unit of the stick's radius: the scale of the layout it is part of.
  virtual float PixelsPerUnit(const Joystick& joystick) const = 0;
};

}  // namespace bonk
