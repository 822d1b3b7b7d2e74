/*
 * Makes components from a registered name or in the likeness of an existing component. Add appends
 * to one list of entries, and both maps hold positions in that list, not pointers, because growing
 * the vector may move the entries. Every lookup ends in an entry, whose factory, name or prototype
 * then serves the caller. Const lookups also fill caches without a lock, so calls from several
 * threads need one outside.
 */
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace bonk {

ComponentRegistry& ComponentRegistry::Default() {
  // Prototypes release their handles when the registry goes at exit: the handle table must be
  // built first so that it is torn down last.
  HandleTable::LiveCount();
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  for (const Entry& entry : entries_) {
    const bool sameName = entry.name == name;
    const bool sameType = entry.type == type;
    if (sameName && sameType) {
      return;
    }
    if (sameName) {
      throw std::logic_error("component name \"" + name + "\" is already registered for " +
                             "another type");
    }
    if (sameType) {
      throw std::logic_error("component type registered as \"" + entry.name +
                             "\" cannot also be registered as \"" + name + "\"");
    }
  }
  // The position is taken before the push: with three entries present, the new one is recorded as
  // 3. The name is copied here because the next line moves it away.
  byName_.emplace(name, entries_.size());
  entries_.push_back(Entry{std::move(name), type, std::move(factory), nullptr});
}

const ComponentRegistry::Entry* ComponentRegistry::FindByName(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &entries_[found->second];
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) const {
  if (const auto known = byType_.find(&type); known != byType_.end()) {
    return &entries_[known->second];
  }
  // The cache goes by address, but one type can have several type_info objects, for instance
  // across shared libraries, so equality is settled by type_index.
  const std::type_index index(type);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].type == index) {
      byType_.emplace(&type, i);
      return &entries_[i];
    }
  }
  // A miss is not cached, so a type registered later is still found.
  return nullptr;
}

bool ComponentRegistry::Contains(std::string_view name) const {
  return FindByName(name) != nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const Entry* entry = FindByName(name);
  return entry ? entry->factory() : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& like) const {
  const Entry* entry = FindByType(typeid(like));
  return entry ? entry->factory() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::string* ComponentRegistry::NameOf(const Component& component) const {
  const Entry* entry = FindByType(typeid(component));
  return entry ? &entry->name : nullptr;
}

Component* ComponentRegistry::Prototype(std::string_view name) const {
  const Entry* entry = FindByName(name);
  if (!entry) {
    return nullptr;
  }
  // The registry keeps ownership, and every caller gets this same instance.
  if (!entry->prototype) {
    entry->prototype = entry->factory();
  }
  return entry->prototype.get();
}

}  // namespace bonk
