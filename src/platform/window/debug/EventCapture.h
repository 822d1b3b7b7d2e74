// Which window events the debug view keeps from the game while it is open. A press counts
// where it lands: on the view's window (or anywhere while one of its drop-down lists is
// open). Moves, the wheel and keys follow what ImGui wanted in the last frame. Releases always
// reach the game, so nothing the game holds stays held; window and quit events are never kept.
#pragma once

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>

namespace bonk {

struct ViewInputState {
  // ImGui's wishes from the last frame: the pointer hovers or drags in its windows, a text
  // field has the keys.
  bool pointerWanted = false;
  bool keysWanted = false;
  bool popupOpen = false;
  // The view's window as last drawn, in window points, and the whole window's size.
  glm::vec2 windowMin{0.0f};
  glm::vec2 windowMax{0.0f};
  glm::vec2 screenSize{0.0f};

  bool Covers(glm::vec2 point) const {
    return point.x >= windowMin.x && point.y >= windowMin.y && point.x < windowMax.x &&
           point.y < windowMax.y;
  }
};

bool CapturesEvent(const SDL_Event& event, const ViewInputState& state);

}  // namespace bonk
