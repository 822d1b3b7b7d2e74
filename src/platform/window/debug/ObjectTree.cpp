/*
 * Flattens the object hierarchy by recursion, giving each row its depth so the nesting can be
 * rebuilt from the list alone.
 */
#include "platform/window/debug/ObjectTree.h"

#include "platform/core/World.h"

namespace bonk {
namespace {

void AddObject(GameObject& object, int depth, std::vector<ObjectRow>& rows) {
  // Returning before the children are visited leaves out the whole subtree of an object being
  // destroyed.
  if (object.IsDestroying()) {
    return;
  }
  rows.push_back({Ref<GameObject>(object), object.Name(), depth, object.ActiveSelf(),
                  object.ActiveInHierarchy(), object.transform().ChildCount() > 0});
  for (Transform* child : object.transform().Children()) {
    AddObject(child->gameObject(), depth + 1, rows);
  }
}

}  // namespace

std::vector<ObjectRow> ReadObjectTree(const World& world) {
  std::vector<ObjectRow> rows;
  for (GameObject* root : world.Roots()) {
    AddObject(*root, 0, rows);
  }
  return rows;
}

}  // namespace bonk
