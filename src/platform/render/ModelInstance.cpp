#include "platform/render/ModelInstance.h"

#include "platform/core/World.h"
#include "platform/render/ModelRoot.h"
#include "platform/render/ModelSpawner.h"

namespace bonk {

void ModelInstance::OnCreate() {
  created_ = true;
  Spawn();
}

void ModelInstance::SetModel(const AssetPath& asset) {
  if (GameObject* old = spawned_.Get()) {
    // Off the tree at once, so bones are never found in the old model; gone at frame end.
    old->transform().SetParent(nullptr);
    world().Destroy(*old);
    spawned_ = nullptr;
  }
  model = asset;
  if (created_) {
    Spawn();
  }
}

void ModelInstance::Spawn() {
  if (model.IsEmpty() || spawned_) {
    return;
  }
  // A copy of an object that already held its model brings the tree along; keep that one.
  for (Transform* child : transform().Children()) {
    const ModelRoot* root = child->gameObject().GetComponent<ModelRoot>();
    if (root && root->model == model) {
      spawned_ = &child->gameObject();
      return;
    }
  }
  spawned_ = &SpawnModel(world(), model, &transform());
}

void ModelInstance::Fields(FieldVisitor& visitor) {
  visitor.Field("model", model);
}

}  // namespace bonk
