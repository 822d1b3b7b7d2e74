// dynamic_cast for components, with the answer remembered per concrete type: lookups such as
// GetComponent run many times a frame, and a failed dynamic_cast compares type names.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.h"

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
    static std::unordered_map<const std::type_info*, bool> isT;
    const std::type_info* type = &typeid(*component);
    auto known = isT.find(type);
    if (known == isT.end()) {
      known = isT.emplace(type, dynamic_cast<T*>(component) != nullptr).first;
    }
    return known->second ? static_cast<T*>(component) : nullptr;
  }
}

}  // namespace bonk
