// Keeps the program at most one shown frame ahead of the GL driver. A driver may take frame
// after frame without drawing any (a swap on a surface with no screen behind it does nothing,
// and a software renderer then queues every frame); each queued frame holds its drawing in
// memory. Needs the current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <type_traits>

namespace bonk {

class FrameThrottle {
 public:
  // After a frame's drawing and swap: starts the frame on its way and waits, if need be,
  // until the frame before it is done.
  void FrameShown();

 private:
  struct SyncDelete {
    void operator()(GLsync sync) const { glDeleteSync(sync); }
  };
  using Sync = std::unique_ptr<std::remove_pointer_t<GLsync>, SyncDelete>;

  Sync previous_;
};

}  // namespace bonk
