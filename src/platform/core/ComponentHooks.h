// Which of the often-called hooks a component type overrides, found from the type itself. The
// world skips components that keep the empty base hook: in a scene most components (pictures,
// renderers, colliders) have nothing to do each frame, and walking them costs more than the
// few that do.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Component.h"

namespace bonk {

namespace hooks_detail {

// True unless the type is known to keep the base hook. A hook the type hides (private or
// protected) counts as overridden: calling it is always right, skipping it only when sure.
template <class T>
constexpr bool OverridesFrame() {
  if constexpr (requires { &T::OnFrame; }) {
    return !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
  }
  return true;
}

template <class T>
constexpr bool OverridesPhysicsStep() {
  if constexpr (requires { &T::OnPhysicsStep; }) {
    return !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
  }
  return true;
}

template <class T>
constexpr bool OverridesTriggerStay() {
  if constexpr (requires { &T::OnTriggerStay; }) {
    return !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
  }
  return true;
}

template <class T>
constexpr bool OverridesCollisionEnter() {
  if constexpr (requires { &T::OnCollisionEnter; }) {
    return !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
  }
  return true;
}

}  // namespace hooks_detail

// Writes what MakeComponent found into the component.
class HookStamp {
 public:
  static void Set(Component& component, std::uint8_t bits) { component.hookBits_ = bits; }
};

template <class T>
requires std::derived_from<T, Component>
constexpr std::uint8_t HookBitsOf() {
  std::uint8_t bits = 0;
  if (hooks_detail::OverridesFrame<T>()) {
    bits |= static_cast<std::uint8_t>(Hook::Frame);
  }
  if (hooks_detail::OverridesPhysicsStep<T>()) {
    bits |= static_cast<std::uint8_t>(Hook::PhysicsStep);
  }
  if (hooks_detail::OverridesTriggerStay<T>()) {
    bits |= static_cast<std::uint8_t>(Hook::TriggerStay);
  }
  if (hooks_detail::OverridesCollisionEnter<T>()) {
    bits |= static_cast<std::uint8_t>(Hook::CollisionEnter);
  }
  return bits;
}

// A new component that knows which hooks it has. Components made another way count as having
// them all.
template <class T, class... Args>
requires std::derived_from<T, Component> std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  HookStamp::Set(*component, HookBitsOf<T>());
  return component;
}

}  // namespace bonk
