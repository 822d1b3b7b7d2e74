/*
 * Runs the input step of a frame. BeginFrame clears the previous down and up marks, polls the
 * source into the queue, applies as many events as this frame can take and then updates the
 * joysticks, which therefore see the finished state. That state is a static member of Input, so
 * creating or destroying any InputSystem resets it for all readers.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"

namespace bonk {

InputSystem::InputSystem(World& world) : world_(world) {
  Input::state_.Reset();
}

InputSystem::~InputSystem() {
  // Nothing stays pressed once the world that fed the input is gone.
  Input::state_.Reset();
}

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  source_ = std::move(source);
}

void InputSystem::BeginFrame(float /*dt*/) {
  Input::state_.BeginFrame();
  if (source_) {
    const std::size_t before = queue_.size();
    source_->Poll(world_.FrameCount(), queue_);
    if (pollObserver_) {
      // Only the newly polled tail is shown, since leftovers were seen at their own poll. The span
      // points into queue_, so an observer must copy what it wants to keep.
      pollObserver_(world_.FrameCount(), std::span(queue_).subspan(before));
    }
  }
  ApplyQueuedEvents();
  UpdateJoysticks();
}

void InputSystem::ApplyQueuedEvents() {
  std::size_t applied = 0;
  // Stops at the first event that belongs to the next frame, so order is kept.
  while (applied < queue_.size() && Input::state_.Apply(queue_[applied])) {
    ++applied;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void InputSystem::UpdateJoysticks() {
  // Joysticks() builds a new vector, so a callback that adds or removes a stick does not change
  // the one being walked.
  for (Joystick* joystick : Joysticks()) {
    joystick->Update(Input::State(), controls_);
  }
}

void InputSystem::AddJoystick(Joystick& joystick) {
  if (std::find(joysticks_.begin(), joysticks_.end(), &joystick) == joysticks_.end()) {
    joysticks_.emplace_back(joystick);
  }
}

void InputSystem::RemoveJoystick(const Joystick& joystick) {
  // References that have gone empty are swept out along the way.
  std::erase_if(joysticks_,
                [&](const Ref<Joystick>& ref) { return !ref || ref.Get() == &joystick; });
}

std::vector<Joystick*> InputSystem::Joysticks() const {
  std::vector<Joystick*> live;
  for (const Ref<Joystick>& ref : joysticks_) {
    if (Joystick* joystick = ref.Get(); joystick && joystick->IsActiveAndEnabled()) {
      live.push_back(joystick);
    }
  }
  return live;
}

}  // namespace bonk
