// Keeps one SDL subsystem (video, audio) started for as long as it lives; SDL counts the
// starts, so several owners may share a subsystem.
#pragma once

#include <SDL2/SDL.h>

namespace bonk {

class SdlSubsystem {
 public:
  // Throws WindowError (NoDisplay for video) with SDL's reason when it cannot start.
  explicit SdlSubsystem(Uint32 flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  // Makes the next video start use SDL's windowless driver, unless SDL_VIDEODRIVER says
  // otherwise: pictures can then be drawn with no display at all.
  static void PreferOffscreenVideo();
  // Whether the started video shows windows to someone. SDL falls back to its windowless
  // driver by itself where there is no display; unless SDL_VIDEODRIVER asked for that, it
  // counts as no display.
  static bool VideoHasDisplay();

 private:
  Uint32 flags_;
};

}  // namespace bonk
