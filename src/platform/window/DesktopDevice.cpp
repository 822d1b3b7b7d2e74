/*
 * Carries out device requests through SDL and reports to the player through the shared toast
 * board. Share ends in a toast whether or not the copy worked.
 */
#include "platform/window/DesktopDevice.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace bonk {

DesktopDevice::DesktopDevice(std::shared_ptr<ToastBoard> toasts, AppIdentity identity)
    : toasts_(std::move(toasts)), identity_(std::move(identity)) {}

void DesktopDevice::ShowToast(std::string_view text) {
  Log::Info("Toast: {}", text);
  toasts_->Show(text);
}

void DesktopDevice::Share(std::string_view /*subject*/, std::string_view text) {
  // A string_view need not end in a null character, which SDL's C string needs.
  const std::string copy(text);
  if (SDL_SetClipboardText(copy.c_str()) != 0) {
    Log::Error("Share: the clipboard refused the text: {}", SDL_GetError());
    ShowToast(kShareFailedToast);
    return;
  }
  ShowToast(kSharedToast);
}

void DesktopDevice::KeepScreenAwake(bool keepAwake) {
  if (keepAwake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool DesktopDevice::OpenWebAddress(const std::string& address) {
  // SDL returns 0 on success, so anything else is logged and passed on as false.
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error("Device: the system could not open {}: {}", address, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace bonk
