/*
 * Keeps toasts oldest first, since each gets the same kShowTime; a fifth pushes out the front one
 * even if its time isn't up.
 */
#include "platform/window/ToastBoard.h"

namespace bonk {

void ToastBoard::Show(std::string_view text, Clock::time_point now) {
  if (toasts_.size() >= kMaxShown) {
    toasts_.erase(toasts_.begin());
  }
  toasts_.push_back({std::string(text), now + kShowTime});
}

const std::vector<ToastBoard::Toast>& ToastBoard::Current(Clock::time_point now) {
  std::erase_if(toasts_, [now](const Toast& toast) { return toast.until <= now; });
  return toasts_;
}

}  // namespace bonk
