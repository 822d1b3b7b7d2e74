/*
 * Reads the sticks afresh from the world's InputSystem on each Draw and keeps no drawing state of
 * its own, painting nothing when Input has no pointer or the world has no such system.
 */
#include "platform/window/JoystickOverlay.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/render/gl/ScreenPainter.h"

namespace bonk {

void JoystickOverlay::Draw(ScreenPainter& painter) {
  // Keys steer without a finger on the screen; then there is nothing to show.
  if (!Input::GetPointer()) {
    return;
  }
  const InputSystem* input = world_.FindSystem<InputSystem>();
  if (!input) {
    return;
  }
  for (const Joystick* stick : input->Joysticks()) {
    if (!stick->InUse()) {
      continue;
    }
    // At radius 100, axes of (0.5, 0) put the knob 50 pixels right of the origin; the floor of 8
    // pixels keeps a tiny stick visible.
    const float radius = std::max(stick->ScreenRadius(), 8.0f);
    const glm::vec2 origin = stick->DragOrigin();
    painter.Disc(origin, radius, Color{1.0f, 1.0f, 1.0f, 0.16f});
    painter.Ring(origin, radius * 0.94f, radius, Color{1.0f, 1.0f, 1.0f, 0.55f});
    painter.Disc(origin + stick->Axes() * radius, radius * 0.42f, Color{1.0f, 1.0f, 1.0f, 0.8f});
  }
}

}  // namespace bonk
