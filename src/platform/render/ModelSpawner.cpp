/*
 * Turns a cached model into game objects in two passes: nodes reachable from the model's roots
 * become a transform tree, then those with a mesh get renderers. transforms_ links the passes by
 * mapping node index to transform. SpawnModel wraps the build in a World::Batch, committed only
 * once the tree is complete.
 */
#include "platform/render/ModelSpawner.h"

#include <filesystem>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelRoot.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk {
namespace {

class TreeBuilder {
 public:
  TreeBuilder(World& world, const AssetPath& asset, const Model& model)
      : world_(world), asset_(asset), model_(model), transforms_(model.nodes.size(), nullptr) {}

  void Build(Transform& top) {
    for (const int root : model_.roots) {
      AddNode(root, top);
    }
    // Runs after the whole tree exists, because a skin's joints may be nodes created later than
    // the mesh node.
    for (std::size_t i = 0; i < model_.nodes.size(); ++i) {
      if (transforms_[i] && model_.nodes[i].mesh >= 0) {
        AddRenderer(model_.nodes[i], *transforms_[i]);
      }
    }
  }

 private:
  void AddNode(int index, Transform& parent) {
    const ModelNode& node = model_.nodes[static_cast<std::size_t>(index)];
    GameObject& object = world_.CreateObject(node.name, &parent);
    Transform& transform = object.transform();
    transform.SetLocalPosition(node.translation);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    transforms_[static_cast<std::size_t>(index)] = &transform;
    for (const int child : node.children) {
      AddNode(child, transform);
    }
  }

  void AddRenderer(const ModelNode& node, Transform& at) {
    const ModelMesh& source = model_.meshes[static_cast<std::size_t>(node.mesh)];
    GameObject& object = at.gameObject();
    // Skinning needs both a skin on the node and a skinned mesh; lacking either, the node gets a
    // rigid renderer.
    if (node.skin < 0 || !source.mesh->IsSkinned()) {
      auto& renderer = object.AddComponent<MeshRenderer>();
      renderer.mesh.model = asset_;
      renderer.mesh.meshIndex = node.mesh;
      renderer.materials = source.materials;
      return;
    }
    const ModelSkin& skin = model_.skins[static_cast<std::size_t>(node.skin)];
    auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
    renderer.mesh.model = asset_;
    renderer.mesh.meshIndex = node.mesh;
    renderer.skinIndex = node.skin;
    renderer.materials = source.materials;
    for (const int joint : skin.joints) {
      renderer.bones.emplace_back(transforms_[static_cast<std::size_t>(joint)]);
    }
    // The skin's own skeleton node wins, then its first joint: skeleton -1 with joints {4, 5}
    // gives 4, and no joints at all leaves rootBone unset.
    const int root =
        skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints[0]);
    if (root >= 0) {
      renderer.rootBone = transforms_[static_cast<std::size_t>(root)];
    }
  }

  World& world_;
  const AssetPath& asset_;
  const Model& model_;
  // Null for nodes outside the file's scene.
  std::vector<Transform*> transforms_;
};

}  // namespace

GameObject& SpawnModel(World& world, const AssetPath& asset, Transform* parent) {
  // Loaded before any object is created, so a failed load throws with the world untouched. Holding
  // the shared pointer keeps the model alive while TreeBuilder refers to it.
  const std::shared_ptr<const Model> model = ModelCache::Get(asset);
  World::Batch batch(world);
  const std::string name = std::filesystem::path(asset.path).stem().string();
  GameObject& top = world.CreateObject(name, parent);
  top.AddComponent<ModelRoot>().model = asset;
  TreeBuilder(world, asset, *model).Build(top.transform());
  batch.Commit();
  return top;
}

}  // namespace bonk
