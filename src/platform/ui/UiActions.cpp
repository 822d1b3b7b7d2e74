/*
 * Keeps the operations that bindings can name, and finds and runs them. Find looks on the target
 * first, then on its game object, then on that object's components. Problem uses the same search
 * to say why a binding cannot run, and Invoke throws that text before it would call anything.
 */
#include "platform/ui/UiActions.h"

#include <algorithm>

namespace bonk {
namespace {

std::string Describe(Object& target) {
  if (auto* component = dynamic_cast<Component*>(&target)) {
    return component->TypeName() + " on " + component->gameObject().Path();
  }
  if (auto* object = dynamic_cast<GameObject*>(&target)) {
    return "the object " + object->Path();
  }
  return "its target";
}

std::string TypeNameOf(Object& target) {
  if (auto* component = dynamic_cast<Component*>(&target)) {
    return component->TypeName();
  }
  return dynamic_cast<GameObject*>(&target) ? "GameObject" : "";
}

}  // namespace

UiActions::UiActions() {
  Register("GameObject", "SetActive", &GameObject::SetActive);
}

UiActions& UiActions::Default() {
  static UiActions actions;
  return actions;
}

void UiActions::Add(UiAction action) {
  const auto same = std::find_if(actions_.begin(), actions_.end(), [&](const UiAction& known) {
    return known.typeName == action.typeName && known.method == action.method;
  });
  // Replaced in place, so the operation keeps its position; FindOn depends on the order when it
  // falls back to a base type.
  if (same != actions_.end()) {
    *same = std::move(action);
    return;
  }
  actions_.push_back(std::move(action));
}

bool UiActions::Contains(std::string_view typeName, std::string_view method) const {
  return std::any_of(actions_.begin(), actions_.end(), [&](const UiAction& action) {
    return action.typeName == typeName && action.method == method;
  });
}

const UiAction* UiActions::FindOn(Object& target, std::string_view method) const {
  // A method registered for the target's own type wins over one registered for a base.
  const std::string ownType = TypeNameOf(target);
  const UiAction* fallback = nullptr;
  for (const UiAction& action : actions_) {
    if (action.method != method || !action.accepts(target)) {
      continue;
    }
    if (action.typeName == ownType) {
      return &action;
    }
    // accepts also takes derived types, so several operations may match; among those not
    // registered for the target's own type, the earliest wins.
    if (!fallback) {
      fallback = &action;
    }
  }
  return fallback;
}

UiActions::Found UiActions::Find(Object& target, std::string_view method) const {
  if (const UiAction* action = FindOn(target, method)) {
    return {&target, action};
  }
  // For a component this is the object it sits on, so a binding to one component can reach a
  // method on its neighbour. A target that is itself a GameObject is merely searched twice.
  GameObject* owner = ObjectAs<GameObject>(&target);
  if (!owner) {
    return {};
  }
  if (const UiAction* action = FindOn(*owner, method)) {
    return {owner, action};
  }
  for (Component* component : owner->Components()) {
    if (const UiAction* action = FindOn(*component, method)) {
      return {component, action};
    }
  }
  return {};
}

std::string UiActions::Problem(const UiBinding& binding) const {
  if (binding.target.GetHandle().IsNull()) {
    return "no target";
  }
  Object* target = binding.target.Get();
  // The handle is set but its object is gone. That counts as no problem, so an empty answer does
  // not prove there is a target to call.
  if (!target) {
    return {};
  }
  if (binding.method.empty()) {
    return "no method";
  }
  const Found found = Find(*target, binding.method);
  if (!found.action) {
    return Describe(*target) + " has no UI operation \"" + binding.method +
           "\" (the game registers them with UiActions)";
  }
  // argumentFits is left empty for operations without an object argument, and calling an empty
  // std::function throws.
  if (found.action->argumentFits && !found.action->argumentFits(binding.objectArgument.Get())) {
    return "\"" + binding.method + "\" of " + found.action->typeName +
           " needs an object argument of the type it takes";
  }
  return {};
}

void UiActions::Invoke(const UiBinding& binding, const UiEventValue& value) const {
  Object* target = binding.target.Get();
  // Must come before Problem, which returns empty for a destroyed target and would let the null
  // pointer reach Find below. A binding that was never given a target goes on and throws "no
  // target".
  if (!target && !binding.target.GetHandle().IsNull()) {
    return;
  }
  const std::string problem = Problem(binding);
  if (!problem.empty()) {
    throw std::runtime_error(problem);
  }
  const Found found = Find(*target, binding.method);
  found.action->call(*found.target, binding, value);
}

}  // namespace bonk
