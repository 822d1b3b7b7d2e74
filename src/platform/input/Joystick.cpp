/*
 * Turns the frame's input into stick axes and reports them as touch phases. Update refreshes the
 * pixel scale, tracks the drag, lets ReadAxes choose between direct axes, drag and keys in that
 * order, and compares the result with the previous state to pick the phase that Deliver sends. A
 * joystick joins the InputSystem in OnEnable and leaves it in OnDisable, and Find searches the
 * enabled ones registered there.
 */
#include "platform/input/Joystick.h"

#include <algorithm>
#include <array>

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScreenControls.h"
#include "platform/math/Vector.h"

namespace bonk {
namespace {

// In the order of the TouchPhase enumerators, so a name's index equals its enumerator's value.
constexpr std::array<std::string_view, 4> kPhaseNames = {"Began", "Moved", "Stationary", "Ended"};

}  // namespace

std::span<const std::string_view> EnumNames(TouchPhase) {
  return kPhaseNames;
}

Joystick* Joystick::Find(std::string_view name) {
  if (!World::HasCurrent()) {
    return nullptr;
  }
  const InputSystem* system = World::Current().FindSystem<InputSystem>();
  if (!system) {
    return nullptr;
  }
  for (Joystick* joystick : system->Joysticks()) {
    if (joystick->controlName == name) {
      return joystick;
    }
  }
  return nullptr;
}

void Joystick::Fields(FieldVisitor& visitor) {
  visitor.Field("controlName", controlName);
  visitor.Field("radius", radius);
  visitor.Field("arrowKeys", arrowKeys);
  visitor.Field("wasdKeys", wasdKeys);
}

void Joystick::OnEnable() {
  world().GetSystem<InputSystem>().AddJoystick(*this);
}

void Joystick::OnDisable() {
  if (InputSystem* system = world().FindSystem<InputSystem>()) {
    system->RemoveJoystick(*this);
  }
  const bool wasInUse = inUse_;
  // Cleared before Deliver, which sends axes_ as it stands, so the Ended call carries zero axes.
  dragging_ = false;
  inUse_ = false;
  axes_ = glm::vec2(0.0f);
  // A listener must not keep walking on the last axes of a stick that went away.
  if (wasInUse) {
    Deliver(TouchPhase::Ended);
  }
}

float Joystick::ScreenRadius() const {
  return radius * pixelsPerUnit_;
}

void Joystick::Update(const InputState& input, const ScreenControls* controls) {
  pixelsPerUnit_ = controls ? controls->PixelsPerUnit(*this) : 1.0f;
  // Tests where the press began, not the current position, because a move in the same frame may
  // already have carried the pointer on or off a control.
  if (input.PointerDown() && !(controls && controls->ControlAt(input.PointerDownPosition()))) {
    dragging_ = true;
    dragOrigin_ = input.PointerDownPosition();
  }
  if (!input.PointerHeld()) {
    dragging_ = false;
  }
  glm::vec2 axes(0.0f);
  const bool inUse = ReadAxes(input, axes);
  const bool wasInUse = inUse_;
  // Has to be worked out before axes_ is overwritten; it separates Moved from Stationary below.
  const bool changed = axes != axes_;
  // Stored before any delivery, so a listener that asks for Axes() or InUse() gets this frame's
  // values.
  axes_ = axes;
  inUse_ = inUse;
  if (inUse && !wasInUse) {
    Deliver(TouchPhase::Began);
  } else if (inUse) {
    Deliver(changed ? TouchPhase::Moved : TouchPhase::Stationary);
  } else if (wasInUse) {
    Deliver(TouchPhase::Ended);
  }
}

bool Joystick::ReadAxes(const InputState& input, glm::vec2& axes) {
  if (const auto direct = input.DirectAxes()) {
    axes = ClampMagnitude(*direct, 1.0f);
    // Direct axes count as use even at zero, so listeners keep getting calls until the axes are
    // released.
    return true;
  }
  if (dragging_) {
    // A radius of zero or less would divide by zero; a pixel is the smallest sensible one.
    const float pixels = std::max(ScreenRadius(), 1.0f);
    // With radius 150 and 0.5 pixels per unit, a full axis takes 75 pixels: a drag of 30 to the
    // right gives 0.4, and one of 150 is clamped to 1.
    axes = ClampMagnitude((input.PointerPosition() - dragOrigin_) / pixels, 1.0f);
    return true;
  }
  axes = KeyAxes(input);
  // Opposite keys held together cancel to zero, which counts as not in use.
  return axes != glm::vec2(0.0f);
}

glm::vec2 Joystick::KeyAxes(const InputState& input) const {
  const auto held = [&](Key arrow, Key letter) {
    return (arrowKeys && input.KeyHeld(arrow)) || (wasdKeys && input.KeyHeld(letter));
  };
  glm::vec2 axes(0.0f);
  axes.x += held(Key::Right, Key::D) ? 1.0f : 0.0f;
  axes.x -= held(Key::Left, Key::A) ? 1.0f : 0.0f;
  axes.y += held(Key::Up, Key::W) ? 1.0f : 0.0f;
  axes.y -= held(Key::Down, Key::S) ? 1.0f : 0.0f;
  // Up and Right together give (1, 1), which is shortened to about (0.71, 0.71) so that diagonals
  // are no faster.
  return ClampMagnitude(axes, 1.0f);
}

void Joystick::Deliver(TouchPhase phase) {
  world().CallHook(*this, "Joystick callback", [&] { listeners_.Invoke(axes_.x, axes_.y, phase); });
}

}  // namespace bonk
