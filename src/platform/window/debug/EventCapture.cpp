#include "platform/window/debug/EventCapture.h"

namespace bonk {

bool CapturesEvent(const SDL_Event& event, bool pointerWanted, bool keysWanted) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
      return pointerWanted;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return keysWanted;
    default:
      return false;
  }
}

}  // namespace bonk
