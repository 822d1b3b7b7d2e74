// The pointer and keys as one frame sees them: what is held, and what went down or up in this
// frame only.
#pragma once

#include <bitset>
#include <glm/vec2.hpp>
#include <optional>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace bonk {

class InputState {
 public:
  bool PointerDown() const { return pointerDown_; }
  bool PointerUp() const { return pointerUp_; }
  bool PointerHeld() const { return pointerHeld_; }
  glm::vec2 PointerPosition() const { return pointerPosition_; }
  // Where the pointer went down last, even if it moved on within the same frame.
  glm::vec2 PointerDownPosition() const { return pointerDownPosition_; }

  bool KeyDown(Key key) const { return keysDown_.test(Index(key)); }
  bool KeyUp(Key key) const { return keysUp_.test(Index(key)); }
  bool KeyHeld(Key key) const { return keysHeld_.test(Index(key)); }

  // Axes set directly by a source, while they are set.
  std::optional<glm::vec2> DirectAxes() const { return directAxes_; }

  // Forgets what went down or up in the last frame; held things stay held.
  void BeginFrame();

  // Applies one event. Returns false, changing nothing, when the event would undo a change
  // already made in this frame (a press and release in one frame): it belongs to the next
  // frame, so that every press is seen for at least one frame.
  bool Apply(const InputEvent& event);

  void Reset() { *this = InputState(); }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  bool ApplyPointerDown(glm::vec2 position);
  bool ApplyPointerUp(glm::vec2 position);
  bool ApplyKeyDown(Key key);
  bool ApplyKeyUp(Key key);

  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  glm::vec2 pointerPosition_{0.0f};
  glm::vec2 pointerDownPosition_{0.0f};
  std::bitset<kKeyCount> keysDown_;
  std::bitset<kKeyCount> keysUp_;
  std::bitset<kKeyCount> keysHeld_;
  std::optional<glm::vec2> directAxes_;
};

}  // namespace bonk
