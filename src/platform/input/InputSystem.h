// Feeds the frame's input: at the start of every frame it polls the source, applies the
// events to what Input reports, and drives the enabled joysticks.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScreenControls.h"

namespace bonk {

class Joystick;
class World;

class InputSystem final : public WorldSystem {
 public:
  explicit InputSystem(World& world);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Replaces the source; events the old one delivered but this frame could not take stay queued.
  void SetSource(std::unique_ptr<InputSource> source);
  template <class S, class... Args>
  S& UseSource(Args&&... args) {
    auto source = std::make_unique<S>(std::forward<Args>(args)...);
    S& result = *source;
    SetSource(std::move(source));
    return result;
  }
  InputSource* Source() const { return source_.get(); }

  // Sees what the source delivered at each poll, with the frame number it was polled for, so
  // a run's input can be written down and fed back later.
  using PollObserver = std::function<void(long frame, std::span<const InputEvent> events)>;
  void SetPollObserver(PollObserver observer) { pollObserver_ = std::move(observer); }

  void BeginFrame(float dt) override;

  // Joysticks sign on while enabled.
  void AddJoystick(Joystick& joystick);
  void RemoveJoystick(const Joystick& joystick);
  std::vector<Joystick*> Joysticks() const;

  // The UI, when the world has one; it must stay alive while set, or be unset first.
  void SetScreenControls(const ScreenControls* controls) { controls_ = controls; }

 private:
  void ApplyQueuedEvents();
  void UpdateJoysticks();

  World& world_;
  std::unique_ptr<InputSource> source_;
  PollObserver pollObserver_;
  std::vector<InputEvent> queue_;
  std::vector<Ref<Joystick>> joysticks_;
  const ScreenControls* controls_ = nullptr;
};

}  // namespace bonk
