// One thing the user did, as an input source reports it. Positions are screen pixels from the
// bottom-left corner, the same as the camera's screen points.
#pragma once

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace bonk {

struct InputEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    KeyUp,
    // Sets the joystick's axes directly (a bot, a gamepad stick), overriding the pointer.
    SetAxes,
    ReleaseAxes,
  };

  Type type = Type::PointerMove;
  glm::vec2 position{0.0f};
  Key key = Key::Space;
  glm::vec2 axes{0.0f};

  static InputEvent PointerDown(glm::vec2 position) { return {Type::PointerDown, position}; }
  static InputEvent PointerUp(glm::vec2 position) { return {Type::PointerUp, position}; }
  static InputEvent PointerMove(glm::vec2 position) { return {Type::PointerMove, position}; }
  static InputEvent KeyDown(Key key) { return {Type::KeyDown, {}, key}; }
  static InputEvent KeyUp(Key key) { return {Type::KeyUp, {}, key}; }
  static InputEvent SetAxes(glm::vec2 axes) { return {Type::SetAxes, {}, Key::Space, axes}; }
  static InputEvent ReleaseAxes() { return {Type::ReleaseAxes}; }
};

}  // namespace bonk
