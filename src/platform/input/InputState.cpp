/*
 * Turns a stream of events into one frame's view of the pointer, the keys and the direct axes.
 * BeginFrame clears the down and up marks, then Apply takes the events in order; one it refuses
 * has to be offered again after the next BeginFrame. Held state outlives the frame, which is how a
 * new press is told from a repeat.
 */
#include "platform/input/InputState.h"

namespace bonk {

void InputState::BeginFrame() {
  pointerDown_ = false;
  pointerUp_ = false;
  keysDown_.reset();
  keysUp_.reset();
}

bool InputState::Apply(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::PointerDown:
      return ApplyPointerDown(event.position);
    case InputEvent::Type::PointerUp:
      return ApplyPointerUp(event.position);
    case InputEvent::Type::PointerMove:
      pointerPosition_ = event.position;
      return true;
    case InputEvent::Type::KeyDown:
      return ApplyKeyDown(event.key);
    case InputEvent::Type::KeyUp:
      return ApplyKeyUp(event.key);
    case InputEvent::Type::SetAxes:
      directAxes_ = event.axes;
      return true;
    case InputEvent::Type::ReleaseAxes:
      // Empty is not the same as zero: SetAxes with (0, 0) still overrides drag and keys, and only
      // this reset hands control back to them.
      directAxes_.reset();
      return true;
  }
  return true;
}

bool InputState::ApplyPointerDown(glm::vec2 position) {
  if (pointerUp_) {
    return false;
  }
  pointerPosition_ = position;
  // A second press without a release in between (a lost event) is not a new press.
  if (!pointerHeld_) {
    pointerHeld_ = true;
    pointerDown_ = true;
    pointerDownPosition_ = position;
  }
  return true;
}

bool InputState::ApplyPointerUp(glm::vec2 position) {
  if (pointerDown_) {
    return false;
  }
  pointerPosition_ = position;
  // A release with nothing held sets no up mark, but still counts as taken so that it does not
  // block the events behind it.
  if (pointerHeld_) {
    pointerHeld_ = false;
    pointerUp_ = true;
  }
  return true;
}

bool InputState::ApplyKeyDown(Key key) {
  const std::size_t index = Index(key);
  if (keysUp_.test(index)) {
    return false;
  }
  // Key repeat sends more downs while the key is held; only the first one counts.
  if (!keysHeld_.test(index)) {
    keysHeld_.set(index);
    keysDown_.set(index);
  }
  return true;
}

bool InputState::ApplyKeyUp(Key key) {
  const std::size_t index = Index(key);
  if (keysDown_.test(index)) {
    return false;
  }
  if (keysHeld_.test(index)) {
    keysHeld_.reset(index);
    keysUp_.set(index);
  }
  return true;
}

}  // namespace bonk
