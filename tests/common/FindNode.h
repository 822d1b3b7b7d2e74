// Finding a node of a model by name, for tests that look at bones.
#pragma once

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace bonk::test {

// Depth first under from, from included.
inline Transform* FindNode(Transform& from, std::string_view name) {
  if (from.gameObject().Name() == name) {
    return &from;
  }
  for (Transform* child : from.Children()) {
    if (Transform* found = FindNode(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace bonk::test
