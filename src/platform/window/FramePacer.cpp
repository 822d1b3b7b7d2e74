/*
 * Measures each frame from last_, which NextFrame moves on and WaitForFrameEnd reads to find when
 * the frame is due to end.
 */
#include "platform/window/FramePacer.h"

#include <thread>

namespace bonk {

float FramePacer::NextFrame() {
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<float> elapsed = now - last_;
  last_ = now;
  return elapsed.count();
}

void FramePacer::WaitForFrameEnd() const {
  const Clock::time_point due = last_ + kFrameTime;
  if (Clock::now() < due) {
    std::this_thread::sleep_until(due);
  }
}

}  // namespace bonk
