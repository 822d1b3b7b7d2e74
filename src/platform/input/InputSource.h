// Where input events come from: the desktop window, a script in tests and bots.
#pragma once

#include <vector>

#include "platform/input/InputEvent.h"

namespace bonk {

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Appends the events that happened since the last poll, oldest first. frame is the world's
  // frame number of the tick that is starting (1 in the first tick).
  virtual void Poll(long frame, std::vector<InputEvent>& events) = 0;
};

}  // namespace bonk
