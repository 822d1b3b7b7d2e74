// A static event: listeners are (object, method) pairs, called in the order they subscribed,
// and removed by the same pair that added them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace bonk {

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Listener listener;
    listener.target = target;
    listener.method = KeyOf(method);
    if constexpr (std::is_base_of_v<Object, T>) {
      listener.handle = static_cast<const Object*>(target)->GetHandle();
      listener.tracked = true;
    }
    listener.call = [target, method](Args... args) { (target->*method)(args...); };
    listeners_.push_back(std::move(listener));
  }

  // Removes the first listener added with this pair; nothing happens if there is none.
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    const MethodKey key = KeyOf(method);
    const auto found = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
      return l.target == target && l.method == key;
    });
    if (found != listeners_.end()) {
      listeners_.erase(found);
    }
  }

  void Invoke(Args... args) {
    // Handlers may add or remove listeners while the event runs; they take effect next time.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) {
      // A destroyed component that forgot to unsubscribe is skipped, never called.
      if (listener.tracked && HandleTable::Resolve(listener.handle) == nullptr) {
        continue;
      }
      listener.call(args...);
    }
  }

  std::size_t ListenerCount() const { return listeners_.size(); }
  void Clear() { listeners_.clear(); }

 private:
  using MethodKey = std::array<std::byte, 2 * sizeof(void*)>;

  struct Listener {
    const void* target = nullptr;
    MethodKey method{};
    Handle handle;
    bool tracked = false;
    std::function<void(Args...)> call;
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  std::vector<Listener> listeners_;
};

}  // namespace bonk
