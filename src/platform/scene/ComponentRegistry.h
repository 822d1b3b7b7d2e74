// Component types by the names scene files use, so that files and clones can create them.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentHooks.h"

namespace bonk {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // The registry that Instantiate uses; the app fills it at start.
  static ComponentRegistry& Default();

  // Registering the same type under the same name again is harmless; a name or a type used
  // twice for different things is a programming error (std::logic_error).
  template <class T>
  requires std::derived_from<T, Component> && std::default_initializable<T>
  void Register(std::string name) {
    Add(std::move(name), std::type_index(typeid(T)),
        [] { return std::unique_ptr<Component>(MakeComponent<T>()); });
  }

  bool Contains(std::string_view name) const;
  // A new, unattached component; null when the name is not registered.
  std::unique_ptr<Component> Create(std::string_view name) const;
  // A new, unattached component of the same type as `like`; null when that type is not
  // registered.
  std::unique_ptr<Component> CreateLike(const Component& like) const;
  // Registered names, sorted.
  std::vector<std::string> Names() const;
  // The registered name of the component's own type; null when that type is not registered.
  const std::string* NameOf(const Component& component) const;
  // A default-constructed instance of the type, made once on first use: writers leave out the
  // fields that equal it. Null when the name is not registered.
  Component* Prototype(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    std::type_index type;
    Factory factory;
    mutable std::unique_ptr<Component> prototype;
  };

  void Add(std::string name, std::type_index type, Factory factory);
  const Entry* FindByName(std::string_view name) const;
  const Entry* FindByType(const std::type_info& type) const;

  std::vector<Entry> entries_;
  // Entry numbers by name, and by the address of each type's type_info as types are looked
  // up (copies and writers ask for the same few types over and over).
  std::map<std::string, std::size_t, std::less<>> byName_;
  mutable std::unordered_map<const std::type_info*, std::size_t> byType_;
};

}  // namespace bonk
