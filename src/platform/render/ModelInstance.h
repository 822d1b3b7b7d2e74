// Puts a model file's node tree under this object when the object is created, so a scene or
// template can say {"type": "ModelInstance", "model": "asset:models/char_reg_1.glb"}. An
// inactive template spawns nothing; each copy made from it spawns its own tree once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class ModelInstance : public Component {
 public:
  AssetPath model;

  // The spawned tree's top object, or null before creation or after a failed load.
  GameObject* Spawned() const { return spawned_.Get(); }
  // Replaces the spawned tree with the new model's, at once when already created.
  void SetModel(const AssetPath& asset);

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void Spawn();

  Ref<GameObject> spawned_;
  bool created_ = false;
};

}  // namespace bonk
