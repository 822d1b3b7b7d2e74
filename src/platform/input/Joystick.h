// The on-screen joystick. It floats: a drag starts wherever the finger goes down, except on a
// control (that press is the control's), and the axes are the drag from there, `radius`
// giving a full axis. The radius is in the units of the UI layout the stick is part of (the
// 1080 x 1920 reference screen), so it covers the same share of any screen. Axes set directly by an
// input source (a bot, a gamepad) override the drag; with neither, the arrow keys steer it.
// Game code reads the axes on request or registers a callback that gets them every frame
// while the stick is in use, and once more with zero axes when it is let go.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace bonk {

class InputState;
class ScreenControls;

enum class TouchPhase { Began, Moved, Stationary, Ended };

std::span<const std::string_view> EnumNames(TouchPhase);

class Joystick : public Component {
 public:
  using AxesEvent = Event<float, float, TouchPhase>;

  // The name game code finds the control by.
  std::string controlName = "Joystick";
  float radius = 150.0f;
  bool arrowKeys = true;
  // W, A, S and D as well; off by default because S is also a game key.
  bool wasdKeys = false;

  // The enabled joystick of this name in the current world, or null.
  static Joystick* Find(std::string_view name);

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  glm::vec2 Axes() const { return axes_; }
  bool InUse() const { return inUse_; }
  // Where the current drag started, in screen pixels.
  glm::vec2 DragOrigin() const { return dragOrigin_; }
  // The radius in screen pixels as of the last update.
  float ScreenRadius() const;

  template <class T>
  void Register(T* target, void (T::*method)(float, float, TouchPhase)) {
    listeners_.Add(target, method);
  }
  template <class T>
  void Unregister(T* target, void (T::*method)(float, float, TouchPhase)) {
    listeners_.Remove(target, method);
  }
  std::size_t ListenerCount() const { return listeners_.ListenerCount(); }

  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the input system once a frame, after the frame's events are applied; controls
  // is the UI, or null in a world without one (the radius is then in pixels).
  void Update(const InputState& input, const ScreenControls* controls);

 private:
  bool ReadAxes(const InputState& input, glm::vec2& axes);
  glm::vec2 KeyAxes(const InputState& input) const;
  void Deliver(TouchPhase phase);

  glm::vec2 axes_{0.0f};
  glm::vec2 dragOrigin_{0.0f};
  float pixelsPerUnit_ = 1.0f;
  bool dragging_ = false;
  bool inUse_ = false;
  AxesEvent listeners_;
};

}  // namespace bonk
