/*
 * Turns live objects into JSON by walking the hierarchy down from a written root, nesting each
 * child's entry in its parent's. A component's fields are visited twice, once on the component and
 * once on its registered type's prototype, and what the two results share is stripped. References
 * become paths whose form depends on whether the target lies under the written root, in a template
 * or elsewhere. A scene is a list of entries for its root objects, each written with itself as
 * written root, plus a map of templates by name.
 */
#include "platform/scene/SceneWriter.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/Rotation.h"
#include "platform/scene/JsonFieldWriter.h"
#include "platform/scene/SceneBuilder.h"

namespace bonk {
namespace {

constexpr std::string_view kDefaultTag = "Untagged";

// Climbs from the target and puts each name in front, leaving the ancestor's own name out: for C
// in A/B/C, below A, it gives "B/C". The result is empty when both are the same object.
std::string NamesBelow(const GameObject& ancestor, const GameObject& target) {
  std::string names;
  for (const Transform* t = &target.transform(); t && t != &ancestor.transform(); t = t->Parent()) {
    names = t->gameObject().Name() + (names.empty() ? "" : "/" + names);
  }
  return names;
}

std::string PathOf(const GameObject& target, const GameObject& writtenRoot) {
  if (target.transform().IsChildOf(writtenRoot.transform())) {
    return &target == &writtenRoot ? "." : "./" + NamesBelow(writtenRoot, target);
  }
  // Up to the root, keeping the two levels below it: a template's holder and its object.
  std::vector<const Transform*> chain;
  for (const Transform* t = &target.transform(); t; t = t->Parent()) {
    chain.push_back(t);
  }
  // The chain runs upwards, so its last entry is the root, the one before it the holder and the
  // third from the end the template's object. A target with fewer than two ancestors cannot lie
  // inside a template and gets its ordinary path.
  const bool inTemplate =
      chain.size() >= 3 && chain.back()->gameObject().Name() == SceneBuilder::kTemplatesRoot;
  if (!inTemplate) {
    return target.Path();
  }
  const GameObject& holder = chain[chain.size() - 2]->gameObject();
  const GameObject& templateRoot = chain[chain.size() - 3]->gameObject();
  // The holder's name stands for the template's object, whose own name is dropped: for holder
  // Enemy, object Body and child Gun the result is "template:Enemy/Gun", and for Body itself
  // "template:Enemy".
  const std::string below = NamesBelow(templateRoot, target);
  return "template:" + holder.Name() + (below.empty() ? "" : "/" + below);
}

// Leaves out of a written object what equals its default: whole fields, and inside records
// and list elements the fields that equal a fresh record's or element's.
void StripDefaults(Json& written, const Json& defaults,
                   const JsonFieldWriter::ElementDefaults& elementDefaults,
                   const std::string& path) {
  // Keys are collected here and erased after the loop, since erasing while iterating would
  // invalidate the iterator.
  std::vector<std::string> equal;
  for (auto& [key, value] : written.items()) {
    const std::string fieldPath = path + "/" + key;
    const auto fallback = defaults.find(key);
    if (fallback != defaults.end() && *fallback == value) {
      equal.push_back(key);
      continue;
    }
    // A record that differs in part keeps only the differing fields: {x: 1, y: 2} against {x: 0,
    // y: 2} leaves {x: 1}.
    if (fallback != defaults.end() && fallback->is_object() && value.is_object()) {
      StripDefaults(value, *fallback, elementDefaults, fieldPath);
      continue;
    }
    const auto element = elementDefaults.find(fieldPath);
    if (element == elementDefaults.end() || !value.is_array()) {
      continue;
    }
    for (Json& item : value) {
      if (item.is_object() && element->second.is_object()) {
        StripDefaults(item, element->second, elementDefaults, fieldPath + "/*");
      }
    }
  }
  for (const std::string& key : equal) {
    written.erase(key);
  }
}

class ObjectWriter {
 public:
  ObjectWriter(const ComponentRegistry& registry, const GameObject& writtenRoot)
      : registry_(registry), writtenRoot_(writtenRoot) {}

  Json Write(GameObject& object) const {
    Json entry = Json::object();
    entry["name"] = object.Name();
    if (object.Tag() != kDefaultTag) {
      entry["tag"] = object.Tag();
    }
    if (!object.ActiveSelf()) {
      entry["active"] = false;
    }
    WriteTransform(object.transform(), entry);
    Json components = Json::array();
    for (Component* component : object.Components()) {
      components.push_back(WriteComponent(*component));
    }
    // Empty lists are left out, so an active, untagged object with nothing on it and an identity
    // transform writes just its name.
    if (!components.empty()) {
      entry["components"] = std::move(components);
    }
    Json children = Json::array();
    for (Transform* child : object.transform().Children()) {
      children.push_back(Write(child->gameObject()));
    }
    if (!children.empty()) {
      entry["children"] = std::move(children);
    }
    return entry;
  }

 private:
  static void WriteTransform(const Transform& transform, Json& entry) {
    const glm::vec3 position = transform.LocalPosition();
    if (position != glm::vec3(0.0f)) {
      entry["position"] = WriteVec(position);
    }
    const Json rotation = WriteRotation(transform.LocalRotation());
    // Compared in written form, so what counts is whether the file would show the identity
    // rotation.
    if (rotation != WriteRotation(kIdentityRotation)) {
      entry["rotation"] = rotation;
    }
    const glm::vec3 scale = transform.LocalScale();
    if (scale != glm::vec3(1.0f)) {
      // Equal sides become one number: (2, 2, 2) is written as 2, (2, 1, 2) as a vector.
      const bool uniform = scale.x == scale.y && scale.y == scale.z;
      entry["scale"] = uniform ? WriteFloat(scale.x) : WriteVec(scale);
    }
  }

  // An object or a transform is named by the object's path alone, a component by path, "#" and
  // type, as in "./Arm#Button". Other targets give null.
  Json NameReference(Object& target) const {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
      return PathOf(*object, writtenRoot_);
    }
    if (auto* transform = dynamic_cast<Transform*>(&target)) {
      return PathOf(transform->gameObject(), writtenRoot_);
    }
    if (auto* component = dynamic_cast<Component*>(&target)) {
      const std::string* type = registry_.NameOf(*component);
      return PathOf(component->gameObject(), writtenRoot_) + "#" +
             (type ? *type : component->TypeName());
    }
    return nullptr;
  }

  Json WriteComponent(Component& component) const {
    const std::string* type = registry_.NameOf(component);
    // Without a registered name there is neither a type to write nor a prototype to compare with,
    // so writing stops here.
    if (!type) {
      throw std::runtime_error("cannot write " + component.gameObject().Path() +
                               ": its component type " + component.TypeName() +
                               " is not registered");
    }
    // Both passes share this namer, so equal references in the component and the prototype compare
    // as equal text.
    const auto namer = [this](Object& target) { return NameReference(target); };
    JsonFieldWriter fields(namer);
    component.Fields(fields);
    JsonFieldWriter::ElementDefaults elementDefaults;
    JsonFieldWriter defaults(namer, &elementDefaults);
    registry_.Prototype(*type)->Fields(defaults);
    Json written = fields.Result();
    StripDefaults(written, defaults.Result(), elementDefaults, "");

    Json entry = Json::object();
    entry["type"] = *type;
    if (!component.IsEnabled()) {
      entry["enabled"] = false;
    }
    for (auto& [key, value] : written.items()) {
      entry[key] = std::move(value);
    }
    return entry;
  }

  const ComponentRegistry& registry_;
  // Stays the topmost object throughout the recursion, so references from deep children are still
  // relative to the whole entry.
  const GameObject& writtenRoot_;
};

}  // namespace

Json WriteObject(GameObject& object, const ComponentRegistry& registry) {
  return ObjectWriter(registry, object).Write(object);
}

Json WriteScene(const World& world, const ComponentRegistry& registry) {
  Json objects = Json::array();
  Json templates = Json::object();
  for (GameObject* root : world.Roots()) {
    if (root->Name() != SceneBuilder::kTemplatesRoot) {
      objects.push_back(WriteObject(*root, registry));
      continue;
    }
    for (Transform* holder : root->transform().Children()) {
      // A holder becomes a template entry only when it has exactly one child; others are passed
      // over.
      if (holder->ChildCount() != 1) {
        continue;
      }
      const std::string& name = holder->gameObject().Name();
      // The template's object is the written root here, so references within it become "./" paths
      // and not "template:" ones.
      Json entry = WriteObject(holder->Child(0).gameObject(), registry);
      // A template's object takes the template's name unless it gives another.
      if (entry["name"] == name) {
        entry.erase("name");
      }
      templates[name] = std::move(entry);
    }
  }
  Json scene = Json::object();
  scene["objects"] = std::move(objects);
  if (!templates.empty()) {
    scene["templates"] = std::move(templates);
  }
  return scene;
}

}  // namespace bonk
