/*
 * Turns an SDL event into a Reaction telling the caller whether to save, quit or act on a pause
 * change. The pause state outlives the event, so SetPaused can tell a real change from a repeat.
 */
#include "platform/window/AppLifecycle.h"

namespace bonk {

AppLifecycle::Reaction AppLifecycle::SetPaused(bool paused, bool save) {
  Reaction reaction;
  reaction.save = save;
  // Must be compared before paused_ is overwritten. Minimised then hidden asks for a save twice
  // but reports a pause change once.
  reaction.pauseChanged = paused != paused_;
  paused_ = paused;
  return reaction;
}

AppLifecycle::Reaction AppLifecycle::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return Reaction{true, true, false};
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return SetPaused(true, true);
    case SDL_APP_DIDENTERFOREGROUND:
      return SetPaused(false, false);
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return Reaction{true, true, false};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return Reaction{true, false, false};
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return SetPaused(true, true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          return SetPaused(false, false);
        default:
          return {};
      }
    default:
      return {};
  }
}

}  // namespace bonk
