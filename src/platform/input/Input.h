// What game code reads of the pointer (the mouse, or the first touch on a phone) and the keys
// in the current frame. The input system fills it at the start of every frame.
#pragma once

#include <glm/vec2.hpp>

#include "platform/input/InputState.h"
#include "platform/input/Key.h"

namespace bonk {

class Input {
 public:
  // True only in the frame the pointer went down, or up.
  static bool GetPointerDown() { return state_.PointerDown(); }
  static bool GetPointerUp() { return state_.PointerUp(); }
  // True while the pointer is held: from the frame it goes down, false again in the frame it
  // goes up.
  static bool GetPointer() { return state_.PointerHeld(); }
  // Screen pixels from the bottom-left corner.
  static glm::vec2 PointerPosition() { return state_.PointerPosition(); }

  static bool GetKeyDown(Key key) { return state_.KeyDown(key); }
  static bool GetKeyUp(Key key) { return state_.KeyUp(key); }
  static bool GetKey(Key key) { return state_.KeyHeld(key); }

  static const InputState& State() { return state_; }

 private:
  friend class InputSystem;

  static inline InputState state_;
};

}  // namespace bonk
