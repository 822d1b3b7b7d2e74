// The desktop frame clock: the real time since the last frame, and a wait that holds the
// loop to at most 60 frames a second where the display does not pace it.
#pragma once

#include <chrono>

namespace bonk {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::microseconds kFrameTime{16667};

  FramePacer() : last_(Clock::now()) {}

  // Seconds since the previous call (or since Restart).
  float NextFrame();
  // Sleeps out what is left of the frame's time.
  void WaitForFrameEnd() const;
  // After a pause: the time spent paused does not count.
  void Restart() { last_ = Clock::now(); }

 private:
  Clock::time_point last_;
};

}  // namespace bonk
