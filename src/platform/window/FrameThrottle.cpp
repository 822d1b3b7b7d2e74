#include "platform/window/FrameThrottle.h"

#include <cstdint>

namespace bonk {
namespace {

// A driver that never finishes a frame should not hang the game for good.
constexpr std::uint64_t kWaitLimitNanoseconds = 1'000'000'000;

}  // namespace

void FrameThrottle::FrameShown() {
  Sync current(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
  if (previous_) {
    glClientWaitSync(previous_.get(), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNanoseconds);
  }
  previous_ = std::move(current);
}

}  // namespace bonk
