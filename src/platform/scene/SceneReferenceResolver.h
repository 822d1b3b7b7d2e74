// Finds the target of a reference written in a scene file among the world's objects and the
// file's templates.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFieldReader.h"
#include "platform/scene/ReferencePath.h"

namespace bonk {

class SceneReferenceResolver final : public ReferenceResolver {
 public:
  // unitRoot is what "./" paths start from: the outermost object around the reference.
  SceneReferenceResolver(const World& world, const ComponentRegistry& registry,
                         const std::map<std::string, GameObject*, std::less<>>& templates,
                         GameObject& unitRoot);

  void Resolve(std::string_view text, RefSlot& slot) override;

 private:
  std::vector<GameObject*> BaseObjects(const ReferencePath& reference) const;
  Component* FindComponent(GameObject& object, std::string_view type) const;

  const World& world_;
  const ComponentRegistry& registry_;
  const std::map<std::string, GameObject*, std::less<>>& templates_;
  GameObject& unitRoot_;
};

// "bonk::PlayerController" for a Ref's type, as messages show it: "PlayerController".
std::string ReadableTypeName(std::string_view mangled);

}  // namespace bonk
