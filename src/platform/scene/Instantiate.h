// Copies of objects made at run time: the object and everything below it, with names, tags,
// active flags, local transforms and components with all their fields. References into the
// copied subtree point at the copy's own parts; references outside it are kept. The copy is
// built inside a World::Batch, so its hooks run once it is complete and placed.
#pragma once

#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

struct Placement {
  // Under this parent keeping the original's local pose; at the root keeping its world pose.
  Transform* parent = nullptr;
  // World pose of the copy, when given.
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
};

// Components are made through the registry by their registered type; a component whose type
// is not registered throws std::runtime_error naming it, and nothing is left of the copy.
GameObject& CloneObject(GameObject& original, const Placement& placement,
                        const ComponentRegistry& registry);

// These use ComponentRegistry::Default().
GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// The copy's counterpart of a component of the original (same object, same position).
Component& CounterpartOf(const Component& component, GameObject& original, GameObject& copy);

// Copies the component's whole object and returns the copy's matching component.
template <class T>
requires std::derived_from<T, Component> T& Instantiate(T& component, Transform* parent = nullptr) {
  GameObject& copy = Instantiate(component.gameObject(), parent);
  return static_cast<T&>(CounterpartOf(component, component.gameObject(), copy));
}

template <class T>
requires std::derived_from<T, Component> T& Instantiate(T& component, const glm::vec3& position,
                                                        const glm::quat& rotation,
                                                        Transform* parent = nullptr) {
  GameObject& copy = Instantiate(component.gameObject(), position, rotation, parent);
  return static_cast<T&>(CounterpartOf(component, component.gameObject(), copy));
}

}  // namespace bonk
