// Builds the objects and templates of a parsed scene file into a world, inside the caller's
// batch: values first, then references once every object exists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneSources.h"

namespace bonk {

class SceneBuilder {
 public:
  // Templates are kept under a hidden, inactive root object of this name, each in a holder
  // object named after the template: "/__templates/enemy/Enemy".
  static constexpr std::string_view kTemplatesRoot = "__templates";

  SceneBuilder(World& world, const ComponentRegistry& registry, SceneSources& sources);

  // Throws SceneError; what was built so far is left for the caller's batch to drop.
  void Build(const SceneSource& root);

 private:
  // Where an entry goes and how messages name it.
  struct Place {
    Transform* parent = nullptr;
    // The outermost object around the entry; null when the entry is one itself.
    GameObject* unitRoot = nullptr;
    // The parent's path in messages; empty at the top of the scene.
    std::string parentPath;
    // For a template root: its path in messages and the name it takes when it gives none.
    std::string templatePath;
    std::string templateName;
  };
  // The keys an include entry gives beside "include", laid over the included object without
  // copying it; an include inside an included file adds a layer, and outer layers win.
  struct Overrides {
    const Json* entry;
    const Overrides* outer;

    // The value that wins for key, or null when no layer gives it.
    const Json* Find(std::string_view key) const;
  };
  // A component whose fields give references, resolved once every object exists.
  struct Pending {
    Component* component;
    const Json* entry;
    const SceneSource* source;
    std::string where;
    GameObject* unitRoot;
  };

  void BuildObjects(const Json& list, const SceneSource& source, const Place& place,
                    const std::string& listWhere);
  std::vector<GameObject*> BuildEntry(const Json& entry, const SceneSource& source,
                                      const Place& place, const std::string& where,
                                      const Overrides* overrides = nullptr);
  std::vector<GameObject*> BuildInclude(const Json& entry, const SceneSource& source,
                                        const Place& place, const std::string& where,
                                        const Overrides* overrides);
  GameObject& BuildObject(const Json& entry, const SceneSource& source, const Place& place,
                          const std::string& where, const Overrides* overrides);
  void ApplyObjectKeys(GameObject& object, const Json& entry, const Overrides* overrides,
                       const SceneSource& source, const std::string& path);
  void BuildComponents(GameObject& object, const Json& list, const SceneSource& source,
                       const std::string& path, GameObject& unitRoot);
  void BuildTemplates(const Json& templates, const SceneSource& source);
  void ResolveReferences();
  GameObject& TemplatesRoot();

  World& world_;
  const ComponentRegistry& registry_;
  SceneSources& sources_;
  std::map<std::string, GameObject*, std::less<>> templates_;
  // Found or made at the first template, then kept: a path look-up walks every root.
  GameObject* templatesRoot_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace bonk
