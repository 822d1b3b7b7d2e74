// The short messages shown over the game, each for a while of real time (a paused game still
// lets its messages go). The newest is listed last.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bonk {

class ToastBoard {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kShowTime{2000};
  static constexpr std::size_t kMaxShown = 4;

  struct Toast {
    std::string text;
    Clock::time_point until;
  };

  void Show(std::string_view text, Clock::time_point now = Clock::now());
  // Forgets the messages whose time is up, then lists the rest.
  const std::vector<Toast>& Current(Clock::time_point now = Clock::now());

 private:
  std::vector<Toast> toasts_;
};

}  // namespace bonk
