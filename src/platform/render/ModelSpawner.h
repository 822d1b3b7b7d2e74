// Builds a model file's node tree as game objects: one object per node, named after it, with
// a MeshRenderer or SkinnedMeshRenderer on each mesh node. Bones are then found by name.
#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bonk {

// The returned top object is named after the file ("char_reg_1") and carries a ModelRoot;
// the file's top nodes are its children. Throws AssetError or ModelError, leaving nothing
// behind.
GameObject& SpawnModel(World& world, const AssetPath& asset, Transform* parent = nullptr);

}  // namespace bonk
