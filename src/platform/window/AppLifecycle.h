// What the desktop program does when its window changes state: the saved game is written
// when the window closes, loses focus or the app goes to the background, and the game stands
// still while the window is minimised or hidden.
#pragma once

#include <SDL2/SDL.h>

namespace bonk {

class AppLifecycle {
 public:
  struct Reaction {
    bool save = false;
    bool quit = false;
    // The pause state changed with this event.
    bool pauseChanged = false;
  };

  Reaction Handle(const SDL_Event& event);
  bool Paused() const { return paused_; }

 private:
  Reaction SetPaused(bool paused, bool save);

  bool paused_ = false;
};

}  // namespace bonk
