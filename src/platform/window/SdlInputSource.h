// The window's input as the game reads it. The primary pointer is the left mouse button, the
// first finger on a touch screen, or the Space key held (a finger held without moving);
// whichever comes first presses it and the last to let go lifts it. Touches make no mouse
// events, so nothing counts twice. The arrow keys, and W, A, S, D where a joystick asks for
// them, steer the joystick directly, like a second stick; S keeps its own meaning as a key.
#pragma once

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/Key.h"

namespace bonk {

class SdlInputSource final : public InputSource {
 public:
  SdlInputSource();

  // The screen's height in pixels and the pixels per window point, to turn SDL's top-left
  // window coordinates into the game's bottom-left pixels.
  void SetScreen(int heightPixels, glm::vec2 pixelsPerPoint);
  // Takes an input event; false for events that are not input (window, quit).
  bool Handle(const SDL_Event& event);
  // Which keys steer: the arrows (on at first) and W, A, S, D (off at first, as S is also a
  // game key). The desktop loop copies the joysticks' own settings.
  void SetSteeringKeys(bool arrows, bool letters);

  void Poll(long frame, std::vector<InputEvent>& events) override;

 private:
  enum Holder : unsigned { kMouse = 1, kFinger = 2, kSpace = 4 };

  glm::vec2 FromWindow(float x, float y) const;
  void Press(Holder holder, glm::vec2 position);
  void Release(Holder holder, glm::vec2 position);
  void Move(glm::vec2 position);
  void KeyChange(SDL_Keycode code, bool down);
  void UpdateSteering();

  std::vector<InputEvent> pending_;
  unsigned holders_ = 0;
  std::optional<SDL_FingerID> finger_;
  glm::vec2 pointer_{0.0f};
  int heightPixels_ = 1;
  glm::vec2 pixelsPerPoint_{1.0f};
  bool arrowSteering_ = true;
  bool letterSteering_ = false;
  bool steering_ = false;
  glm::vec2 steer_{0.0f};
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  bool w_ = false, a_ = false, s_ = false, d_ = false;
};

// The game's key for an SDL key, if the game reads it.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

}  // namespace bonk
