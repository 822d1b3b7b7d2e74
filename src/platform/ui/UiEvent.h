// A control's event (a button's click, a slider's new value): the handlers bound in the scene
// file, run first and in file order, then the listeners code added, in the order they were
// added. Every handler runs on its own, so one that throws is logged and the rest still run.
// A listener added as (object, method) is skipped once its object is destroyed, and removed
// by the same pair.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiBinding.h"

namespace bonk {

template <class... Args>
requires(sizeof...(Args) <= 1) class UiEvent {
 public:
  UiEvent(Component& owner, const char* name) : owner_(owner), name_(name) {}
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  // From the scene file (see UiBinding).
  std::vector<UiBinding> bindings;

  // Returns an id for RemoveListener.
  int AddListener(std::function<void(Args...)> call) {
    Listener listener;
    listener.id = nextId_++;
    listener.call = std::move(call);
    listeners_.push_back(std::move(listener));
    return listeners_.back().id;
  }
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    Listener listener;
    listener.id = nextId_++;
    listener.target = target;
    listener.method = KeyOf(method);
    if constexpr (std::is_base_of_v<Object, T>) {
      listener.handle = static_cast<const Object*>(target)->GetHandle();
      listener.tracked = true;
    }
    listener.call = [target, method](Args... args) { (target->*method)(args...); };
    listeners_.push_back(std::move(listener));
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
  }
  // Removes the first listener added with this pair.
  template <class T>
  void RemoveListener(T* target, void (T::*method)(Args...)) {
    const MethodKey key = KeyOf(method);
    const auto found = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
      return l.target == target && l.method == key;
    });
    if (found != listeners_.end()) {
      listeners_.erase(found);
    }
  }
  // Code listeners only; the scene's bindings stay.
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    // Handlers may change the handlers; that takes effect the next time.
    const std::vector<UiBinding> boundNow = bindings;
    const std::vector<Listener> listenersNow = listeners_;
    const UiEventValue value = ValueOf(args...);
    for (std::size_t i = 0; i < boundNow.size(); ++i) {
      const std::string hook = fmt::format("{}[{}]", name_, i);
      owner_.world().CallHook(owner_, hook.c_str(),
                              [&] { UiActions::Default().Invoke(boundNow[i], value); });
    }
    for (const Listener& listener : listenersNow) {
      if (listener.tracked && HandleTable::Resolve(listener.handle) == nullptr) {
        continue;
      }
      owner_.world().CallHook(owner_, name_, [&] { listener.call(args...); });
    }
  }

  // Logs one line for every binding that could not run, naming where it is.
  void CheckBindings() const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
      const std::string problem = UiActions::Default().Problem(bindings[i]);
      if (!problem.empty()) {
        Log::Error("{}#{}.{}[{}]: {}", owner_.gameObject().Path(), owner_.TypeName(), name_, i,
                   problem);
      }
    }
  }

 private:
  using MethodKey = std::array<std::byte, 2 * sizeof(void*)>;

  struct Listener {
    int id = 0;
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

  static UiEventValue ValueOf(const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return {};
    } else {
      return UiEventValue(args...);
    }
  }

  Component& owner_;
  const char* name_;
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace bonk
