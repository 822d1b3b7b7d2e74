#include "platform/scene/Instantiate.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/FieldCopy.h"

namespace bonk {
namespace {

struct CloneState {
  const ComponentRegistry& registry;
  // Each original part with its copy; sorted by original once the whole tree is copied, as
  // a copy has a few dozen parts and is looked up only after that.
  std::vector<std::pair<Object*, Object*>> copies;
  std::vector<std::pair<Component*, Component*>> components;
};

GameObject& CloneTree(GameObject& original, Transform* parent, CloneState& state) {
  GameObject& copy = original.world().CreateObject(original.Name(), parent);
  copy.SetTag(original.Tag());
  copy.SetActive(original.ActiveSelf());
  Transform& transform = copy.transform();
  transform.SetLocalPosition(original.transform().LocalPosition());
  transform.SetLocalRotation(original.transform().LocalRotation());
  transform.SetLocalScale(original.transform().LocalScale());
  state.copies.emplace_back(&original, &copy);
  state.copies.emplace_back(&original.transform(), &transform);
  // Only the copy gains components, so the original's can be walked in place.
  original.ForEachComponent([&](Component& component) {
    std::unique_ptr<Component> created = state.registry.CreateLike(component);
    if (!created) {
      throw std::runtime_error("cannot copy " + original.Path() + ": its component type " +
                               component.TypeName() + " is not registered");
    }
    Component& added = copy.AddComponent(std::move(created));
    added.SetEnabled(component.IsEnabled());
    state.copies.emplace_back(&component, &added);
    state.components.emplace_back(&component, &added);
  });
  // A copy of the children as they are now: the copy itself might be among them later.
  const std::vector<Transform*> children = original.transform().Children();
  for (Transform* child : children) {
    CloneTree(child->gameObject(), &transform, state);
  }
  return copy;
}

void Place(GameObject& copy, const GameObject& original, const Placement& placement) {
  Transform& transform = copy.transform();
  if (placement.parent) {
    transform.SetParent(placement.parent, false);
  } else {
    transform.SetLocalPosition(original.transform().Position());
    transform.SetLocalRotation(original.transform().Rotation());
  }
  if (placement.position) {
    transform.SetPosition(*placement.position);
  }
  if (placement.rotation) {
    transform.SetRotation(*placement.rotation);
  }
}

}  // namespace

GameObject& CloneObject(GameObject& original, const Placement& placement,
                        const ComponentRegistry& registry) {
  World::Batch batch(original.world());
  CloneState state{registry, {}, {}};
  // Built apart first and placed last, so that a copy put under its own original is not
  // copied again.
  GameObject& copy = CloneTree(original, nullptr, state);
  const auto byOriginal = [](const std::pair<Object*, Object*>& entry, Object* key) {
    return std::less<Object*>()(entry.first, key);
  };
  std::sort(
      state.copies.begin(), state.copies.end(),
      [&byOriginal](const auto& left, const auto& right) { return byOriginal(left, right.first); });
  const std::function<Object*(Object*)> remap = [&state, &byOriginal](Object* target) {
    const auto found =
        std::lower_bound(state.copies.begin(), state.copies.end(), target, byOriginal);
    return found != state.copies.end() && found->first == target ? found->second : target;
  };
  for (const auto& [from, to] : state.components) {
    CopyFields(*from, *to, remap);
  }
  Place(copy, original, placement);
  batch.Commit();
  return copy;
}

GameObject& Instantiate(GameObject& original, Transform* parent) {
  return CloneObject(original, Placement{parent, std::nullopt, std::nullopt},
                     ComponentRegistry::Default());
}

GameObject& Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return CloneObject(original, Placement{parent, position, rotation}, ComponentRegistry::Default());
}

Component& CounterpartOf(const Component& component, GameObject& original, GameObject& copy) {
  const std::vector<Component*> originals = original.Components();
  const std::vector<Component*> copies = copy.Components();
  for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i) {
    if (originals[i] == &component) {
      return *copies[i];
    }
  }
  throw std::logic_error("the component is not on the copied object");
}

}  // namespace bonk
