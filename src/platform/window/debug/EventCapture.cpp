#include "platform/window/debug/EventCapture.h"

namespace bonk {

bool CapturesEvent(const SDL_Event& event, const ViewInputState& state) {
  switch (event.type) {
    // The press's own position, not last frame's hover: a pointer that jumped without moving
    // events in between must not lose the game its press.
    case SDL_MOUSEBUTTONDOWN:
      return state.popupOpen ||
             state.Covers({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    case SDL_FINGERDOWN:
      return state.popupOpen ||
             state.Covers(glm::vec2(event.tfinger.x, event.tfinger.y) * state.screenSize);
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERMOTION:
      return state.pointerWanted;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return state.keysWanted;
    default:
      return false;
  }
}

}  // namespace bonk
