#include "platform/core/GameObject.h"

#include <deque>
#include <unordered_map>

#include "platform/core/World.h"

namespace bonk {
namespace {

// Shared by all objects, so that a new object never repeats an old one's number.
std::uint64_t NextComponentsVersion() {
  static std::uint64_t last = 0;
  return ++last;
}

// The tags' texts in number order. A deque never moves what it holds, so the map's keys and
// the references Tag() hands out stay good.
struct TagTable {
  std::deque<std::string> names{"Untagged"};
  std::vector<std::string_view> texts{names.front()};
  std::unordered_map<std::string_view, std::uint32_t> ids{{names.front(), 0}};
};

// Never torn down: objects of worlds that outlive the program's statics still read it.
TagTable& Tags() {
  static TagTable& table = *new TagTable();
  return table;
}

}  // namespace

std::uint32_t GameObject::TagIdOf(std::string_view tag) {
  TagTable& table = Tags();
  if (const auto found = table.ids.find(tag); found != table.ids.end()) {
    return found->second;
  }
  const auto id = static_cast<std::uint32_t>(table.names.size());
  const std::string_view text = table.names.emplace_back(tag);
  table.ids.emplace(text, id);
  table.texts.push_back(text);
  tagTexts_ = table.texts.data();
  return id;
}

const std::string& GameObject::TagName(std::uint32_t id) {
  return Tags().names[id];
}

GameObject::GameObject(World& world, std::string name)
    : world_(&world),
      name_(std::move(name)),
      componentsVersion_(NextComponentsVersion()),
      transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  name_ = std::move(name);
  transform_.HierarchyChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  OnHierarchyChanged();
}

std::string GameObject::Path() const {
  std::string path = "/" + name_;
  for (const Transform* t = transform_.Parent(); t; t = t->Parent()) {
    path = "/" + t->gameObject().Name() + path;
  }
  return path;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject_ = this;
  world_->AddObjectHooks(slot_, added.hookBits_);
  const std::uint8_t hooks = added.hookBits_;
  components_.push_back({std::move(component), hooks});
  ComponentsChanged();
  if (world_->InBatch()) {
    world_->batchComponents_.emplace_back(added);
    return added;
  }
  SyncComponent(added, IsLive());
  return added;
}

bool GameObject::MayHaveHook(Hook hook) const {
  return (world_->objectHooks_[slot_] & static_cast<std::uint8_t>(hook)) != 0;
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> live;
  live.reserve(components_.size());
  for (const auto& component : components_) {
    if (component && !component->destroying_) {
      live.push_back(component.get());
    }
  }
  return live;
}

void GameObject::OnHierarchyChanged() {
  // A bare object, as a copy or a loaded object is when its active flag is set, has no hooks
  // to run and nothing below it to tell.
  if (components_.empty() && transform_.ChildCount() == 0) {
    const Transform* parent = transform_.Parent();
    const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active != activeInHierarchy_) {
      activeInHierarchy_ = active;
      world_->ObjectActivityChanged(slot_, active);
    }
    return;
  }
  std::vector<GameObject*> changed;
  RefreshActiveInHierarchy(changed);
  // Hooks may change the hierarchy again; each object reconciles with its state of the moment.
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (const Ref<GameObject>& object : refs) {
    if (object) {
      object->SyncHooks();
    }
  }
}

void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& changed) {
  const Transform* parent = transform_.Parent();
  const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == activeInHierarchy_) {
    return;
  }
  activeInHierarchy_ = active;
  world_->ObjectActivityChanged(slot_, active);
  changed.push_back(this);
  for (Transform* child : transform_.Children()) {
    child->gameObject().RefreshActiveInHierarchy(changed);
  }
}

void GameObject::ComponentsChanged() {
  componentsVersion_ = NextComponentsVersion();
}

bool GameObject::IsLive() const {
  return activeInHierarchy_ && !tearingDown_ && !world_->InBatch();
}

void GameObject::SyncHooks() {
  // Index walk: a hook may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (Component* component = components_[i].get()) {
      SyncComponent(*component, IsLive());
    }
  }
}

void GameObject::SyncComponent(Component& component, bool live) {
  if (component.destroying_ && live) {
    return;
  }
  if (!live) {
    if (component.enableNotified_) {
      component.enableNotified_ = false;
      world_->CallHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
    // Hiding an object ends its routines.
    world_->StopRoutinesOf(component);
    return;
  }
  const Ref<Component> alive(component);
  if (!component.created_) {
    component.created_ = true;
    world_->CallHook(component, "OnCreate", [&] { component.OnCreate(); });
  }
  if (!alive || !IsLive() || !component.enabled_ || component.enableNotified_) {
    return;
  }
  component.enableNotified_ = true;
  world_->CallHook(component, "OnEnable", [&] { component.OnEnable(); });
  if (alive && !component.started_) {
    world_->QueueFirstFrame(component);
  }
}

}  // namespace bonk
