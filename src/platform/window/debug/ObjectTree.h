// The world's objects as the inspector's tree lists them: roots in creation order, each
// followed by its children in sibling order, templates and inactive objects included.
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class World;

struct ObjectRow {
  Ref<GameObject> object;
  std::string name;
  // 0 for a root object, 1 for its children and so on.
  int depth = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool hasChildren = false;
};

std::vector<ObjectRow> ReadObjectTree(const World& world);

}  // namespace bonk
