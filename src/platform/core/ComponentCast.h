// dynamic_cast for components, with the answer remembered per concrete type: lookups such as
// GetComponent run many times a frame, and a failed dynamic_cast compares type names.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/TypeAnswers.h"

namespace bonk {

template <class T>
T* ComponentCast(Component* component) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(component);
  } else {
    if (!component) {
      return nullptr;
    }
    // Whether a concrete type is a T depends only on the type; the main thread alone asks.
    static TypeAnswers isT;
    const std::type_info* type = &typeid(*component);
    const bool* known = isT.Find(type);
    if (!known) {
      const bool answer = dynamic_cast<T*>(component) != nullptr;
      isT.Add(type, answer);
      return answer ? static_cast<T*>(component) : nullptr;
    }
    return *known ? static_cast<T*>(component) : nullptr;
  }
}

}  // namespace bonk
