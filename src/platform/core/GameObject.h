// A scene object: a name, a tag, an active flag, a transform and a list of components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/ComponentHooks.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace bonk {

class World;

// A component with its hook bits beside the pointer, so that the world's walks pass over
// components without the hook without reading them.
struct ComponentSlot {
  std::unique_ptr<Component> owned;
  std::uint8_t hooks = 0;

  Component* get() const { return owned.get(); }
  Component* operator->() const { return owned.get(); }
  Component& operator*() const { return *owned; }
  explicit operator bool() const { return owned != nullptr; }
  void reset() { owned.reset(); }
};

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return TagName(tagId_); }
  void SetTag(std::string_view tag) { tagId_ = TagIdOf(tag); }
  // Reads only the tag's number from the object, beside the active flags that walks over
  // objects read anyway; the text compared is the one shared copy.
  bool CompareTag(std::string_view tag) const { return tagTexts_[tagId_] == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Destroy has been asked for; the object leaves at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  // Changes whenever the live components may have changed: one added, destroyed or dropped.
  // No two objects ever share a number, so an equal number means the same components in the
  // same order, without reading them.
  std::uint64_t ComponentsVersion() const { return componentsVersion_; }

  // "/Root/Child/Grandchild", for messages.
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(AddComponent(MakeComponent<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = ComponentCast<T>(component.get()); typed && !component->destroying_) {
        return typed;
      }
    }
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) {
      return nullptr;
    }
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (Transform* child : transform_.Children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->Parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }

  // False when no component here has the hook (see ComponentHooks.h).
  bool MayHaveHook(Hook hook) const;

  // Live components in the order they were added.
  std::vector<Component*> Components() const;
  // The same without making a list, for walks that only read: visit must not add or remove
  // components of this object.
  template <class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (const auto& component : components_) {
      if (component && !component->destroying_) {
        visit(*component);
      }
    }
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) {
      return;
    }
    for (const auto& component : components_) {
      if (auto* typed = ComponentCast<T>(component.get()); typed && !component->destroying_) {
        found.push_back(typed);
      }
    }
    for (Transform* child : transform_.Children()) {
      child->gameObject().CollectInChildren(found, includeInactive);
    }
  }

  // Every distinct tag has one number and one shared copy of its text, for good; 0 is
  // "Untagged".
  static std::uint32_t TagIdOf(std::string_view tag);
  static const std::string& TagName(std::uint32_t id);
  // The same texts by number, for the compare; constant until the first tag is set, so it
  // holds before any static is made.
  static constexpr std::string_view kFirstTagTexts[] = {"Untagged"};
  static inline const std::string_view* tagTexts_ = kFirstTagTexts;

  void OnHierarchyChanged();
  void RefreshActiveInHierarchy(std::vector<GameObject*>& changed);
  // Runs the creation, enable and disable hooks that the object's state now calls for.
  void SyncHooks();
  void SyncComponent(Component& component, bool live);
  bool IsLive() const;
  void ComponentsChanged();

  World* world_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool tearingDown_ = false;
  std::uint32_t tagId_ = 0;
  std::uint64_t componentsVersion_;
  Transform transform_;
  // Slots of destroyed components stay empty until the world compacts them between frames.
  std::vector<ComponentSlot> components_;
  std::size_t slot_ = 0;
};

}  // namespace bonk
