/*
 * Holds scripted events until they are polled. The timed helpers all end in Schedule, which files
 * an event under its frame, while Push keeps events in a separate list without one. Poll hands
 * over the pushed events first, then the planned ones that are due, and removes both, so each is
 * delivered once.
 */
#include "platform/input/ScriptedInput.h"

namespace bonk {

void ScriptedInput::Schedule(long frame, const InputEvent& event) {
  planned_.emplace(frame, event);
}

void ScriptedInput::Push(const InputEvent& event) {
  pushed_.push_back(event);
}

void ScriptedInput::PointerDownAt(long frame, glm::vec2 position) {
  Schedule(frame, InputEvent::PointerDown(position));
}

void ScriptedInput::PointerUpAt(long frame, glm::vec2 position) {
  Schedule(frame, InputEvent::PointerUp(position));
}

void ScriptedInput::PointerMoveAt(long frame, glm::vec2 position) {
  Schedule(frame, InputEvent::PointerMove(position));
}

void ScriptedInput::KeyDownAt(long frame, Key key) {
  Schedule(frame, InputEvent::KeyDown(key));
}

void ScriptedInput::KeyUpAt(long frame, Key key) {
  Schedule(frame, InputEvent::KeyUp(key));
}

void ScriptedInput::AxesAt(long frame, glm::vec2 axes) {
  Schedule(frame, InputEvent::SetAxes(axes));
}

void ScriptedInput::ReleaseAxesAt(long frame) {
  Schedule(frame, InputEvent::ReleaseAxes());
}

void ScriptedInput::TapAt(long frame, glm::vec2 position) {
  PointerDownAt(frame, position);
  // The release gets its own frame because InputState refuses an up in the frame of its down.
  PointerUpAt(frame + 1, position);
}

void ScriptedInput::KeyPressAt(long frame, Key key) {
  KeyDownAt(frame, key);
  KeyUpAt(frame + 1, key);
}

void ScriptedInput::DragAt(long startFrame, long endFrame, glm::vec2 from, glm::vec2 to) {
  PointerDownAt(startFrame, from);
  const long span = endFrame - startFrame;
  // From x = 0 to 80 over frames 10 to 14, the moves reach 20, 40 and 60 in frames 11 to 13, and
  // the release lands on 80. Adjacent frames give no moves.
  for (long frame = startFrame + 1; frame < endFrame; ++frame) {
    const float t = static_cast<float>(frame - startFrame) / static_cast<float>(span);
    PointerMoveAt(frame, from + (to - from) * t);
  }
  PointerUpAt(endFrame, to);
}

void ScriptedInput::Poll(long frame, std::vector<InputEvent>& events) {
  events.insert(events.end(), pushed_.begin(), pushed_.end());
  pushed_.clear();
  // The first entry later than frame, so overdue events are included along with those planned for
  // this very frame.
  const auto due = planned_.upper_bound(frame);
  for (auto it = planned_.begin(); it != due; ++it) {
    events.push_back(it->second);
  }
  planned_.erase(planned_.begin(), due);
}

}  // namespace bonk
