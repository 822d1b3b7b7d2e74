// An input source driven by a script: events planned for given frames, or pushed to arrive
// with the next frame. Tests, bots and replays use it in place of the window.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"
#include "platform/input/Key.h"

namespace bonk {

class ScriptedInput final : public InputSource {
 public:
  // frame is the world's frame number of the tick that should see the event (FrameCount()
  // during that tick; the first tick is 1). Events for a frame already past arrive with the
  // next tick; events for the same frame arrive in the order they were planned.
  void Schedule(long frame, const InputEvent& event);
  // Arrives with the next tick, before anything planned for that frame.
  void Push(const InputEvent& event);

  void PointerDownAt(long frame, glm::vec2 position);
  void PointerUpAt(long frame, glm::vec2 position);
  void PointerMoveAt(long frame, glm::vec2 position);
  void KeyDownAt(long frame, Key key);
  void KeyUpAt(long frame, Key key);
  void AxesAt(long frame, glm::vec2 axes);
  void ReleaseAxesAt(long frame);

  // Down at frame, up at the next one.
  void TapAt(long frame, glm::vec2 position);
  void KeyPressAt(long frame, Key key);
  // Down at `from` in startFrame, a move in every frame after it along the straight line, and
  // up at `to` in endFrame.
  void DragAt(long startFrame, long endFrame, glm::vec2 from, glm::vec2 to);

  std::size_t PendingCount() const { return pushed_.size() + planned_.size(); }

  void Poll(long frame, std::vector<InputEvent>& events) override;

 private:
  std::vector<InputEvent> pushed_;
  // Equal keys keep their insertion order.
  std::multimap<long, InputEvent> planned_;
};

}  // namespace bonk
