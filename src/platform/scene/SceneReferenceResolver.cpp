/*
 * Turns the text of a reference into one object or component and puts it in the field's slot.
 * Resolve takes the starting objects from BaseObjects, narrows them name by name with
 * ChildrenNamed, and goes on only when exactly one object is left. A component named in the text
 * is then looked up by type; without one, the slot decides what fits. Failures are thrown as
 * ValueError, with no file or place in them.
 */
#include "platform/scene/SceneReferenceResolver.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace bonk {
namespace {

// Searches under every parent at once, so a name shared by two parents is no error in itself: with
// two "Canvas" roots, "/Canvas/Home" still resolves if only one has a "Home" child.
std::vector<GameObject*> ChildrenNamed(const std::vector<GameObject*>& parents,
                                       std::string_view name) {
  std::vector<GameObject*> found;
  for (GameObject* parent : parents) {
    for (Transform* child : parent->transform().Children()) {
      if (child->gameObject().Name() == name) {
        found.push_back(&child->gameObject());
      }
    }
  }
  return found;
}

}  // namespace

std::string ReadableTypeName(std::string_view mangled) {
  const std::string name(mangled);
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it has to be released with free. When
  // demangling fails, the mangled name is used instead.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
  std::string readable = status == 0 && demangled ? demangled.get() : name;
  const std::size_t colons = readable.rfind("::");
  return colons == std::string::npos ? readable : readable.substr(colons + 2);
}

SceneReferenceResolver::SceneReferenceResolver(
    const World& world, const ComponentRegistry& registry,
    const std::map<std::string, GameObject*, std::less<>>& templates, GameObject& unitRoot)
    : world_(world), registry_(registry), templates_(templates), unitRoot_(unitRoot) {}

std::vector<GameObject*> SceneReferenceResolver::BaseObjects(const ReferencePath& reference) const {
  switch (reference.base) {
    case ReferencePath::Base::Relative:
      return {&unitRoot_};
    case ReferencePath::Base::Template: {
      const auto found = templates_.find(reference.templateName);
      if (found == templates_.end()) {
        throw ValueError("no template named \"" + reference.templateName + "\"");
      }
      return {found->second};
    }
    case ReferencePath::Base::Absolute:
      break;
  }
  // Root objects are matched against the first name here, so an absolute reference must hold at
  // least one name.
  std::vector<GameObject*> roots;
  world_.ForEachRoot([&](GameObject& root) {
    if (root.Name() == reference.names.front()) {
      roots.push_back(&root);
    }
  });
  return roots;
}

Component* SceneReferenceResolver::FindComponent(GameObject& object, std::string_view type) const {
  for (Component* component : object.Components()) {
    const std::string* registered = registry_.NameOf(*component);
    // Either name will do, so a component that has no registered name can still be found by its
    // own type name.
    if ((registered && *registered == type) || component->TypeName() == type) {
      return component;
    }
  }
  return nullptr;
}

void SceneReferenceResolver::Resolve(std::string_view text, RefSlot& slot) {
  const ReferencePath reference = ReferencePath::Parse(text);
  std::vector<GameObject*> matches = BaseObjects(reference);
  const bool rootsMatched = reference.base == ReferencePath::Base::Absolute;
  // For "/Canvas/Home" BaseObjects has already matched "Canvas", so the walk starts at "Home". For
  // a relative or template path the base is not among the names, and the walk starts at the first
  // one.
  for (std::size_t i = rootsMatched ? 1 : 0; i < reference.names.size(); ++i) {
    matches = ChildrenNamed(matches, reference.names[i]);
  }
  // Spelt out for a message only.
  const auto path = [text] { return std::string(text.substr(0, text.find('#'))); };
  if (matches.empty()) {
    throw ValueError("no object at \"" + path() + "\"");
  }
  if (matches.size() > 1) {
    throw ValueError(std::to_string(matches.size()) + " objects match \"" + path() +
                     "\"; give them different names");
  }
  GameObject& object = *matches.front();
  // Spelt out for a message only: demangling costs more than finding the target.
  const auto wanted = [&slot] { return ReadableTypeName(slot.TypeName()); };
  if (!reference.componentType.empty()) {
    Component* component = FindComponent(object, reference.componentType);
    if (!component) {
      throw ValueError("\"" + path() + "\" has no " + reference.componentType + " component");
    }
    if (!slot.Set(component)) {
      throw ValueError("\"" + std::string(text) + "\" is a " + reference.componentType +
                       ", but the field holds a " + wanted());
    }
    return;
  }
  // The order decides what an unspecific reference means: the object itself, then its transform,
  // then the first component the slot accepts. Two fitting components are not reported as
  // ambiguous.
  if (slot.Set(&object) || slot.Set(&object.transform())) {
    return;
  }
  for (Component* component : object.Components()) {
    if (slot.Set(component)) {
      return;
    }
  }
  throw ValueError("\"" + path() + "\" has no component that fits the field (a " + wanted() + ")");
}

}  // namespace bonk
