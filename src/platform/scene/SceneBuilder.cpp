/*
 * Builds objects, components and templates in a world from JSON, in two rounds. In the first,
 * BuildEntry sends an entry to BuildInclude or BuildObject, parents are created before their
 * children, and component values are read. Components with references go into pending_.
 * ResolveReferences then fills those in once the objects and templates exist, so a reference may
 * name something later in the file. pending_ points into the JSON documents and sources, which
 * must therefore stay in place until the end. Place carries parent, path and unit root downwards,
 * and Overrides the keys given beside includes.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "platform/math/Rotation.h"
#include "platform/scene/JsonFieldReader.h"
#include "platform/scene/ReferencePath.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReferenceResolver.h"

namespace bonk {
namespace {

constexpr std::array<std::string_view, 8> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "components", "children"};
// The keys an include entry may give beside "include", to place and name the included object.
constexpr std::array<std::string_view, 6> kOverrideKeys = {"name",     "tag",      "active",
                                                           "position", "rotation", "scale"};

// The keys of a component entry that are not its fields.
constexpr std::array<std::string_view, 2> kComponentKeys = {"type", "enabled"};

bool IsOneOf(std::string_view key, std::span<const std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string JoinKeys(std::span<const std::string_view> keys) {
  std::string joined;
  for (const std::string_view key : keys) {
    if (!joined.empty()) {
      joined += ", ";
    }
    joined += key;
  }
  return joined;
}

// first + separator + second, made in one piece: every object and component has such a path.
std::string Joined(std::string_view first, std::string_view separator, std::string_view second) {
  std::string joined;
  joined.reserve(first.size() + separator.size() + second.size());
  joined += first;
  joined += separator;
  joined += second;
  return joined;
}

// "objects[3]": where a list's element is, for messages.
std::string ElementWhere(std::string_view list, std::size_t index) {
  // 24 characters are enough for the 20 digits of the largest 64-bit index.
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
  std::string where = Joined(list, "[", std::string_view(digits.data(), end));
  where += ']';
  return where;
}

std::string ReadName(const Json& value) {
  std::string name = ReadString(value);
  if (!IsValidObjectName(name)) {
    throw ValueError("\"" + name + "\" cannot name an object: names are not empty and hold " +
                     "no '/' or '#'");
  }
  return name;
}

// Sets one of the placement keys on the object; the others are left to the caller.
void ApplyObjectKey(GameObject& object, std::string_view key, const Json& value) {
  if (key == "tag") {
    object.SetTag(ReadString(value));
  } else if (key == "active") {
    object.SetActive(ReadBool(value));
  } else if (key == "position") {
    object.transform().SetLocalPosition(ReadVec3(value));
  } else if (key == "rotation") {
    object.transform().SetLocalRotation(ReadRotation(value));
  } else if (key == "scale") {
    object.transform().SetLocalScale(ReadScale(value));
  }
}

// Checks one of the object keys other than components and children; throws ValueError.
void CheckObjectKey(std::string_view key, const Json& value) {
  // The readers are called only for the errors they throw, and their results are dropped. They
  // must match those in ApplyObjectKey, or a value could pass here and fail only when it is
  // applied.
  if (key == "name") {
    ReadName(value);
  } else if (key == "tag") {
    ReadString(value);
  } else if (key == "active") {
    ReadBool(value);
  } else if (key == "position") {
    ReadVec3(value);
  } else if (key == "rotation") {
    ReadRotation(value);
  } else if (key == "scale") {
    ReadScale(value);
  }
}

// Runs visit and gives its errors a place. A SceneError already has one, so it is caught first and
// passed on unchanged; other standard exceptions, including those thrown from a component's
// Fields, are wrapped with the source and where.
template <class F>
void RunFields(const SceneSource& source, const std::string& where, F&& visit) {
  try {
    visit();
  } catch (const SceneError&) {
    throw;
  } catch (const std::exception& error) {
    throw SceneError(source.Describe(), where, error.what());
  }
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, const ComponentRegistry& registry, SceneSources& sources)
    : world_(world), registry_(registry), sources_(sources) {}

void SceneBuilder::Build(const SceneSource& root) {
  const Json& document = *root.document;
  if (!document.is_object()) {
    throw SceneError(
        root.Describe(), "",
        "expected an object with \"objects\" and \"templates\", got " + Describe(document));
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "objects" && key != "templates") {
      throw SceneError(root.Describe(), "",
                       "unknown key \"" + key + "\"; a scene file holds objects and templates");
    }
  }
  // Templates already in the world are found through their holders: the holder's name is the
  // template's name and its single child is the template. A holder with no child or with several
  // is passed over. This comes before BuildTemplates, which checks new names against the map.
  if (GameObject* existing = world_.Find(std::string("/") + std::string(kTemplatesRoot))) {
    for (Transform* holder : existing->transform().Children()) {
      if (holder->ChildCount() == 1) {
        templates_.emplace(holder->gameObject().Name(), &holder->Child(0).gameObject());
      }
    }
  }
  if (const auto objects = document.find("objects"); objects != document.end()) {
    // The empty Place means no parent and an empty parent path, so an object named Arena gets the
    // path "/Arena".
    BuildObjects(*objects, root, Place{}, "objects");
  }
  if (const auto templates = document.find("templates"); templates != document.end()) {
    BuildTemplates(*templates, root);
  }
  ResolveReferences();
}

void SceneBuilder::BuildObjects(const Json& list, const SceneSource& source, const Place& place,
                                const std::string& listWhere) {
  if (!list.is_array()) {
    throw SceneError(source.Describe(), listWhere,
                     "expected an array of objects, got " + Describe(list));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    BuildEntry(list[i], source, place, ElementWhere(listWhere, i));
  }
}

// Returns a list because an include of an array can stand for several objects or none; a plain
// entry gives exactly one.
std::vector<GameObject*> SceneBuilder::BuildEntry(const Json& entry, const SceneSource& source,
                                                  const Place& place, const std::string& where,
                                                  const Overrides* overrides) {
  if (!entry.is_object()) {
    throw SceneError(source.Describe(), where, "expected an object, got " + Describe(entry));
  }
  if (entry.contains("include")) {
    return BuildInclude(entry, source, place, where, overrides);
  }
  return {&BuildObject(entry, source, place, where, overrides)};
}

// Builds the included file in the entry's stead, with the same Place, so its objects get the
// parent and unit root the entry would have had. A file with one object can be adjusted by the
// keys beside the include, and that object may be another include, which leads back here through
// BuildEntry.
std::vector<GameObject*> SceneBuilder::BuildInclude(const Json& entry, const SceneSource& source,
                                                    const Place& place, const std::string& where,
                                                    const Overrides* overrides) {
  for (const auto& [key, value] : entry.items()) {
    if (key == "include") {
      continue;
    }
    if (!IsOneOf(key, kOverrideKeys)) {
      throw SceneError(source.Describe(), where + "." + key,
                       "only " + JoinKeys(kOverrideKeys) + " can be given beside \"include\"");
    }
    // A value an outer include replaces is never used, so it is not checked either.
    if (overrides && overrides->Find(key)) {
      continue;
    }
    // Checked while source and where still name the file that gives the value; ApplyObjectKeys
    // would report it against the included file.
    try {
      CheckObjectKey(key, value);
    } catch (const ValueError& error) {
      throw SceneError(source.Describe(), where + "." + key, error.what());
    }
  }
  const SceneSource& included = sources_.Include(source, *entry.find("include"), where);
  const Json& document = *included.document;
  // The include key itself counts as one, so a larger size means that something stands beside it.
  const bool givesKeys = entry.size() > 1;
  if (document.is_array()) {
    // Keys from an outer include count too, since they are meant for one object. The test is on
    // the kind of document, so even an array of one element is refused.
    if (givesKeys || overrides) {
      throw SceneError(source.Describe(), where,
                       "keys beside \"include\" need a file that holds one object, and " +
                           included.display + " holds an array");
    }
    std::vector<GameObject*> built;
    for (std::size_t i = 0; i < document.size(); ++i) {
      // An element may be an include itself and add several objects. The empty list name gives
      // places such as "[2]" within the included file.
      const std::vector<GameObject*> more =
          BuildEntry(document[i], included, place, ElementWhere("", i));
      built.insert(built.end(), more.begin(), more.end());
    }
    return built;
  }
  if (!document.is_object()) {
    throw SceneError(
        included.Describe(), "",
        "an included file holds one object or an array of objects, got " + Describe(document));
  }
  // Layers are linked from the innermost include outwards. This one lives on the stack, so nothing
  // may keep a pointer to it after the call.
  const Overrides layer{&entry, overrides};
  // An entry with no keys of its own adds no layer and passes the outer ones on.
  return BuildEntry(document, included, place, included.display, givesKeys ? &layer : overrides);
}

// Creates one object, then applies its keys, its components and its children, in that order. The
// name comes from the outermost include that gives one, else from the entry, else from the
// template's name. Children have no template name to fall back on, as their Place leaves it empty.
GameObject& SceneBuilder::BuildObject(const Json& entry, const SceneSource& source,
                                      const Place& place, const std::string& where,
                                      const Overrides* overrides) {
  // One walk over the keys finds the ones read below and the first one that is not allowed.
  const Json* givenName = nullptr;
  const Json* components = nullptr;
  const Json* children = nullptr;
  std::string unknown;
  for (const auto& [key, value] : entry.items()) {
    if (key == "name") {
      givenName = &value;
    } else if (key == "components") {
      components = &value;
    } else if (key == "children") {
      children = &value;
    } else if (unknown.empty() && !IsOneOf(key, kObjectKeys)) {
      unknown = key;
    }
  }
  std::string name = place.templateName;
  if (const Json* replaced = overrides ? overrides->Find("name") : nullptr) {
    // Checked beside its include already.
    name = replaced->get<std::string>();
  } else if (givenName) {
    try {
      name = ReadName(*givenName);
    } catch (const ValueError& error) {
      throw SceneError(source.Describe(), where + ".name", error.what());
    }
  } else if (name.empty()) {
    throw SceneError(source.Describe(), where, "an object needs a \"name\"");
  }
  // A template's object has a fixed path such as "template:enemy", whatever its own name, and its
  // child Body gets "template:enemy/Body". The path must be made before name is moved into
  // CreateObject.
  const std::string path =
      !place.templatePath.empty() ? place.templatePath : Joined(place.parentPath, "/", name);
  // Held back until here because the message gives the object's path, which needs the name.
  if (!unknown.empty()) {
    throw SceneError(source.Describe(), path,
                     "unknown key \"" + unknown + "\"; an object has " + JoinKeys(kObjectKeys));
  }
  GameObject& object = world_.CreateObject(std::move(name), place.parent);
  // An object without a unit root above it becomes its own and hands itself down to its children.
  // Includes keep the Place, so a child from an included file still has the outer object as its
  // root, and "./Body" starts from there.
  GameObject& unitRoot = place.unitRoot ? *place.unitRoot : object;
  ApplyObjectKeys(object, entry, overrides, source, path);
  if (components) {
    BuildComponents(object, *components, source, path, unitRoot);
  }
  if (children) {
    BuildObjects(*children, source, Place{&object.transform(), &unitRoot, path, "", ""},
                 Joined(path, ".children", ""));
  }
  return object;
}

// Works in two steps: the entry's own keys in their order, with replaced values put in, then the
// keys that only the includes give.
void SceneBuilder::ApplyObjectKeys(GameObject& object, const Json& entry,
                                   const Overrides* overrides, const SceneSource& source,
                                   const std::string& path) {
  const auto apply = [&](const std::string& key, const Json& value) {
    try {
      ApplyObjectKey(object, key, value);
    } catch (const ValueError& error) {
      throw SceneError(source.Describe(), path + "." + key, error.what());
    }
  };
  for (const auto& [key, value] : entry.items()) {
    // The lookup comes before the value is read, so a replaced value in the entry is not read at
    // all.
    const Json* replaced = overrides ? overrides->Find(key) : nullptr;
    // The name, components and children keys pass through here as well, and ApplyObjectKey does
    // nothing for them.
    apply(key, replaced ? *replaced : value);
  }
  // Then what the includes add, each key once, with the value that wins.
  for (const Overrides* layer = overrides; layer; layer = layer->outer) {
    for (const auto& [key, value] : layer->entry->items()) {
      // Comparing addresses tells whether this layer owns the winning value. If the outer include
      // gives the position [0, 5, 0] and the inner one [1, 0, 0], Find returns the outer value, so
      // the inner one is skipped; it would be skipped even if the numbers were equal.
      if (key != "include" && !entry.contains(key) && overrides->Find(key) == &value) {
        apply(key, value);
      }
    }
  }
}

// Walks on outwards after a hit, so the outermost include that gives the key wins; null means that
// no layer gives it. The include key is left out because it belongs to the layer's own entry and
// replaces nothing.
const Json* SceneBuilder::Overrides::Find(std::string_view key) const {
  if (key == "include") {
    return nullptr;
  }
  const Json* found = nullptr;
  for (const Overrides* layer = this; layer; layer = layer->outer) {
    if (const auto given = layer->entry->find(key); given != layer->entry->end()) {
      found = &*given;
    }
  }
  return found;
}

void SceneBuilder::BuildComponents(GameObject& object, const Json& list, const SceneSource& source,
                                   const std::string& path, GameObject& unitRoot) {
  if (!list.is_array()) {
    throw SceneError(source.Describe(), path + ".components",
                     "expected an array of components, got " + Describe(list));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    // A lambda, so that the text is put together only when an error needs it.
    const auto slot = [&] { return path + ".components[" + std::to_string(i) + "]"; };
    if (!entry.is_object()) {
      throw SceneError(source.Describe(), slot(), "expected an object, got " + Describe(entry));
    }
    const auto typeKey = entry.find("type");
    if (typeKey == entry.end() || !typeKey->is_string()) {
      throw SceneError(source.Describe(), slot(), "a component needs a \"type\" name");
    }
    const std::string& type = typeKey->get_ref<const std::string&>();
    std::unique_ptr<Component> created = registry_.Create(type);
    if (!created) {
      throw SceneError(source.Describe(), path, "unknown component type \"" + type + "\"");
    }
    // The same form a reference to a component has, such as "/Player#PlayerController".
    std::string where = Joined(path, "#", type);
    // Handed to its object before its fields are read, so Fields runs on a component that has
    // already been added.
    Component& component = object.AddComponent(std::move(created));
    if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
      try {
        component.SetEnabled(ReadBool(*enabled));
      } catch (const ValueError& error) {
        throw SceneError(source.Describe(), where + ".enabled", error.what());
      }
    }
    JsonFieldReader reader(entry, JsonFieldReader::Pass::Values, source, where, kComponentKeys);
    // CheckAllRead has to follow Fields, because it is Fields that reads the keys. Both run inside
    // RunFields, so their errors get the component's place.
    RunFields(source, where, [&] {
      component.Fields(reader);
      reader.CheckAllRead();
    });
    // A component without references is finished after this pass. The path is moved away only
    // here, after its last use.
    if (reader.FoundReferences()) {
      pending_.push_back(Pending{&component, &entry, &source, std::move(where), &unitRoot});
    }
  }
}

void SceneBuilder::BuildTemplates(const Json& templates, const SceneSource& source) {
  if (!templates.is_object()) {
    throw SceneError(source.Describe(), "templates",
                     "expected an object of templates by name, got " + Describe(templates));
  }
  for (const auto& [name, entry] : templates.items()) {
    const std::string path = "template:" + name;
    if (!IsValidObjectName(name)) {
      throw SceneError(source.Describe(), path,
                       "template names are not empty and hold no '/' or '#'");
    }
    // The map also holds the templates Build found in the world, so a clash with an earlier one is
    // caught before a holder is made.
    if (templates_.contains(name)) {
      throw SceneError(source.Describe(), path,
                       "a template named \"" + name + "\" is already in the world");
    }
    // Each template sits in a holder named after it, as its own object may have another name.
    GameObject& holder = world_.CreateObject(name, &TemplatesRoot().transform());
    // No unit root is given, so the template's object becomes its own. The path replaces the usual
    // one in messages, and the template's name serves if the object gives none.
    const Place place{&holder.transform(), nullptr, "", path, name};
    const std::vector<GameObject*> built = BuildEntry(entry, source, place, path);
    // An include of an array can give no object or several, which is refused here; an array that
    // gives exactly one passes.
    if (built.size() != 1) {
      throw SceneError(source.Describe(), path,
                       "a template is one object, not " + std::to_string(built.size()));
    }
    templates_.emplace(name, built.front());
  }
}

void SceneBuilder::ResolveReferences() {
  for (const Pending& pending : pending_) {
    // One resolver per component, as relative references start from that component's own unit
    // root.
    SceneReferenceResolver resolver(world_, registry_, templates_, *pending.unitRoot);
    JsonFieldReader reader(*pending.entry, JsonFieldReader::Pass::References, *pending.source,
                           pending.where, {}, &resolver);
    // Fields runs a second time on the same component, now with a reader for references only. The
    // values and the check for unread keys were dealt with in the first pass.
    RunFields(*pending.source, pending.where, [&] { pending.component->Fields(reader); });
  }
}

// Finds or makes the object that holds the template holders, and remembers it. It is made on first
// need, so a scene without templates adds none, and looking in the world first lets later builds
// share it.
GameObject& SceneBuilder::TemplatesRoot() {
  if (templatesRoot_) {
    return *templatesRoot_;
  }
  if (GameObject* existing = world_.Find("/" + std::string(kTemplatesRoot))) {
    templatesRoot_ = existing;
    return *existing;
  }
  GameObject& root = world_.CreateObject(std::string(kTemplatesRoot));
  // Inactive, so that no hook of a template ever runs.
  root.SetActive(false);
  // By now the root is inactive, before BuildTemplates can place a holder below it.
  templatesRoot_ = &root;
  return root;
}

}  // namespace bonk
