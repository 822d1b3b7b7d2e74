// The operations that scene files may bind to buttons and sliders, by type and method name.
// The game registers its own at start:
//   UiActions::Default().Register("GameManager", "StartGamePlay", &GameManager::StartGamePlay);
//   UiActions::Default().Register("RateUS_Share", "FillImage", &RateUS_Share::FillImage);
// An operation takes no argument, or one int, float, bool, string, or object (a pointer or
// reference to a component or game object). GameObject's SetActive is registered from the
// start, so a button can show or hide a panel without code.
#pragma once

#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiBinding.h"

namespace bonk {

// The object seen as a U: itself, its object's first U component, or a component's object.
template <class U>
U* ObjectAs(Object* object) {
  if (!object) {
    return nullptr;
  }
  if (U* direct = dynamic_cast<U*>(object)) {
    return direct;
  }
  GameObject* owner = nullptr;
  if (auto* component = dynamic_cast<Component*>(object)) {
    owner = &component->gameObject();
  } else if (auto* transform = dynamic_cast<Transform*>(object)) {
    owner = &transform->gameObject();
  } else {
    owner = dynamic_cast<GameObject*>(object);
  }
  if (!owner) {
    return nullptr;
  }
  if constexpr (std::is_same_v<U, GameObject>) {
    return owner;
  } else if constexpr (std::is_same_v<U, Transform>) {
    return &owner->transform();
  } else if constexpr (std::is_base_of_v<Component, U>) {
    return owner->GetComponent<U>();
  } else {
    return nullptr;
  }
}

enum class UiArgumentKind { None, Int, Float, Bool, String, Object };

// How a parameter of a bound operation gets its value from a binding and the event.
template <class P>
struct UiArgument;

template <class V, UiArgumentKind K>
struct UiValueArgument {
  static constexpr UiArgumentKind kKind = K;
  static V Get(const UiBinding& binding, const UiEventValue& value) {
    if (const V* carried = std::get_if<V>(&value)) {
      return *carried;
    }
    if constexpr (K == UiArgumentKind::Int) {
      return binding.intArgument;
    } else if constexpr (K == UiArgumentKind::Float) {
      return binding.floatArgument;
    } else if constexpr (K == UiArgumentKind::Bool) {
      return binding.boolArgument;
    } else {
      return binding.stringArgument;
    }
  }
};

template <>
struct UiArgument<int> : UiValueArgument<int, UiArgumentKind::Int> {};
template <>
struct UiArgument<float> : UiValueArgument<float, UiArgumentKind::Float> {};
template <>
struct UiArgument<bool> : UiValueArgument<bool, UiArgumentKind::Bool> {};
template <>
struct UiArgument<std::string> : UiValueArgument<std::string, UiArgumentKind::String> {};
template <>
struct UiArgument<const std::string&> : UiValueArgument<std::string, UiArgumentKind::String> {};

template <class U>
requires std::derived_from<U, Object>
struct UiArgument<U*> {
  static constexpr UiArgumentKind kKind = UiArgumentKind::Object;
  static U* Get(const UiBinding& binding, const UiEventValue&) {
    return ObjectAs<U>(binding.objectArgument.Get());
  }
  static bool Fits(Object* object) { return !object || ObjectAs<U>(object); }
};

template <class U>
requires std::derived_from<U, Object>
struct UiArgument<U&> {
  static constexpr UiArgumentKind kKind = UiArgumentKind::Object;
  static U& Get(const UiBinding& binding, const UiEventValue&) {
    U* object = ObjectAs<U>(binding.objectArgument.Get());
    if (!object) {
      throw std::runtime_error("the operation \"" + binding.method +
                               "\" needs an object argument, and the binding has none that fits");
    }
    return *object;
  }
  static bool Fits(Object* object) { return ObjectAs<U>(object) != nullptr; }
};

struct UiAction {
  std::string typeName;
  std::string method;
  UiArgumentKind argument = UiArgumentKind::None;
  std::function<bool(Object&)> accepts;
  // For object arguments: whether the binding's object will do.
  std::function<bool(Object*)> argumentFits;
  std::function<void(Object& target, const UiBinding&, const UiEventValue&)> call;
};

class UiActions {
 public:
  UiActions();

  // The registry that buttons and sliders use.
  static UiActions& Default();

  // Registering a type's method name again replaces the earlier operation.
  template <class T, class... P>
  requires std::derived_from<T, Object> &&
      (sizeof...(P) <= 1) void Register(std::string typeName, std::string method,
                                        void (T::*operation)(P...)) {
    UiAction action;
    action.typeName = std::move(typeName);
    action.method = std::move(method);
    action.accepts = [](Object& target) { return dynamic_cast<T*>(&target) != nullptr; };
    action.call = [operation](Object& target, const UiBinding& binding, const UiEventValue& value) {
      T& self = dynamic_cast<T&>(target);
      if constexpr (sizeof...(P) == 0) {
        (self.*operation)();
      } else {
        (self.*operation)(UiArgument<P>::Get(binding, value)...);
      }
    };
    if constexpr (sizeof...(P) == 1) {
      action.argument = (UiArgument<P>::kKind, ...);
      if constexpr (((UiArgument<P>::kKind == UiArgumentKind::Object) && ...)) {
        action.argumentFits = [](Object* object) { return (UiArgument<P>::Fits(object) && ...); };
      }
    }
    Add(std::move(action));
  }

  bool Contains(std::string_view typeName, std::string_view method) const;

  // The operation a binding calls and the object it runs on: the target itself, or else its
  // game object or one of that object's components, in order. Null when none has the method.
  struct Found {
    Object* target = nullptr;
    const UiAction* action = nullptr;
  };
  Found Find(Object& target, std::string_view method) const;

  // Runs the bound operation. A target that has been destroyed is skipped: the handler just
  // no longer exists. Throws std::runtime_error for a binding that cannot run.
  void Invoke(const UiBinding& binding, const UiEventValue& value) const;
  // What keeps a binding from running, or empty when it can run.
  std::string Problem(const UiBinding& binding) const;

 private:
  void Add(UiAction action);
  const UiAction* FindOn(Object& target, std::string_view method) const;

  std::vector<UiAction> actions_;
};

}  // namespace bonk
