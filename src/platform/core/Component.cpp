/*
 * Passes a component's requests for routines and delayed calls on to the world, which it reaches
 * through its game object, so those calls need gameObject_ set. SetEnabled and IsActiveAndEnabled
 * also work before that. The world runs the OnDisable hook, while turning on is left to the game
 * object.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bonk {

Transform& Component::transform() const {
  return gameObject_->transform();
}

World& Component::world() const {
  return gameObject_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  if (!gameObject_) {
    return;
  }
  if (enabled) {
    gameObject_->SyncComponent(*this, gameObject_->IsLive());
    return;
  }
  // Disabling a component keeps its routines running; only hiding the object ends them.
  if (enableNotified_) {
    // Cleared before the hook runs, so SetEnabled calls made inside OnDisable cannot report the
    // same disabling twice.
    enableNotified_ = false;
    world().CallHook(*this, "OnDisable", [this] { OnDisable(); });
  }
}

bool Component::IsActiveAndEnabled() const {
  // gameObject_ is tested before it is followed, so an unattached component answers false.
  return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !destroying_;
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, which must go back through std::free, not delete.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Cuts after the last "::", so "bonk::AudioSource" becomes "AudioSource"; a name without one is
  // returned whole.
  const std::size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  world().StopRoutine(handle);
}

void Component::StopAllRoutines() {
  world().StopRoutinesOf(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return world().IsRoutineRunning(handle);
}

void Component::CancelInvoke() {
  world().Unschedule(*this, nullptr);
}

bool Component::IsInvoking() const {
  return world().IsScheduled(*this);
}

void Component::Schedule(std::function<void()> call, const MethodKey& key, float delaySeconds) {
  world().Schedule(*this, std::move(call), key, delaySeconds);
}

void Component::Unschedule(const MethodKey& key) {
  world().Unschedule(*this, &key);
}

}  // namespace bonk
