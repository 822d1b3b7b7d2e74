/*
 * Pairs each successful SDL_InitSubSystem with one SDL_QuitSubSystem. A constructor that throws
 * runs no destructor, so a failed start is not undone.
 */
#include "platform/window/SdlSubsystem.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

#include "platform/window/WindowError.h"

namespace bonk {

SdlSubsystem::SdlSubsystem(Uint32 flags) : flags_(flags) {
  if (SDL_InitSubSystem(flags) != 0) {
    throw WindowError(WindowError::Kind::NoDisplay,
                      fmt::format("SDL cannot start: {}", SDL_GetError()));
  }
}

SdlSubsystem::~SdlSubsystem() {
  SDL_QuitSubSystem(flags_);
}

void SdlSubsystem::PreferOffscreenVideo() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    // SDL reads the hint when video starts, so this has to be called before that.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
}

bool SdlSubsystem::VideoHasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // Null means that video has not been started.
  if (!driver) {
    return false;
  }
  const std::string_view name = driver;
  const bool windowless = name == "offscreen" || name == "dummy" || name == "evdev";
  return !windowless || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

}  // namespace bonk
