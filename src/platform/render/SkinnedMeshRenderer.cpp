#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace bonk {
namespace {

const std::vector<glm::mat4>& NoMatrices() {
  static const std::vector<glm::mat4> none;
  return none;
}

// A clip that ends leaves the bones it moved where they stopped while the next one moves the
// rest: a share of the box's size covers such a mix.
constexpr float kMixedPoseRoom = 0.05f;

}  // namespace

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> shared,
                                  std::vector<glm::mat4> inverseBindMatrices) {
  mesh.Set(std::move(shared));
  skinIndex = -1;
  inverseBindFromCode_ = std::move(inverseBindMatrices);
  // The joint boxes belong to the old matrices even when the mesh is the same.
  boxedMesh_ = nullptr;
}

const Mesh* SkinnedMeshRenderer::SharedMesh() const {
  return mesh.Get(*this);
}

const std::vector<glm::mat4>& SkinnedMeshRenderer::InverseBindMatrices() const {
  const Model* file = mesh.File(*this);
  if (!file) {
    return inverseBindFromCode_;
  }
  if (skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= file->skins.size()) {
    return NoMatrices();
  }
  return file->skins[static_cast<std::size_t>(skinIndex)].inverseBindMatrices;
}

std::vector<glm::mat4> SkinnedMeshRenderer::SkinMatrices() const {
  const std::vector<glm::mat4>& binds = InverseBindMatrices();
  std::vector<glm::mat4> matrices(bones.size(), transform().LocalToWorld());
  for (std::size_t j = 0; j < bones.size() && j < binds.size(); ++j) {
    if (const Transform* bone = bones[j].Get()) {
      matrices[j] = bone->LocalToWorld() * binds[j];
    }
  }
  return matrices;
}

void SkinnedMeshRenderer::RefreshJointBoxes() const {
  const Mesh* shared = SharedMesh();
  const std::vector<glm::mat4>& binds = InverseBindMatrices();
  if (shared == boxedMesh_ && &binds == boxedBinds_ && jointBoxes_.size() == binds.size()) {
    return;
  }
  boxedMesh_ = shared;
  boxedBinds_ = &binds;
  jointBoxes_ = shared ? BoxJoints(*shared, binds) : JointBoxes(binds.size());
}

// The file the mesh came from, not a fresh look-up of the path: that one searches the asset
// folders each time.
const std::optional<Bounds>& SkinnedMeshRenderer::RootBox(
    const std::shared_ptr<const Model>& shared, const Transform* root) const {
  const Model* file = shared.get();
  if (rootBoxed_ && file == rootBoxFile_ && root == rootBoxRoot_ && skinIndex == rootBoxSkin_ &&
      mesh.meshIndex == rootBoxMesh_) {
    return rootBox_;
  }
  rootBoxed_ = true;
  rootBoxFile_ = file;
  rootBoxRoot_ = root;
  rootBoxSkin_ = skinIndex;
  rootBoxMesh_ = mesh.meshIndex;
  rootBox_.reset();
  if (!file || !root) {
    return rootBox_;
  }
  rootBox_ = SharedPosedSkinBounds(shared, mesh.meshIndex, skinIndex,
                                   file->FindNode(root->gameObject().Name()));
  if (rootBox_) {
    const glm::vec3& e = rootBox_->extents;
    rootBox_->extents += glm::vec3(kMixedPoseRoom * std::max({e.x, e.y, e.z}));
  }
  return rootBox_;
}

Bounds SkinnedMeshRenderer::FollowBones(const Mesh& shared) const {
  RefreshJointBoxes();
  std::optional<Bounds> world;
  for (std::size_t j = 0; j < jointBoxes_.size() && j < bones.size(); ++j) {
    const Transform* bone = bones[j].Get();
    if (!jointBoxes_[j] || !bone) {
      continue;
    }
    const Bounds placed = TransformBounds(bone->LocalToWorld(), *jointBoxes_[j]);
    world ? world->Encapsulate(placed) : void(world = placed);
  }
  return world ? *world : TransformBounds(transform().LocalToWorld(), shared.bounds);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  // Asked for every enemy every frame: the mesh, its file and the root bone are looked up once.
  const MeshSource::Found found = mesh.Find(*this);
  if (!found.mesh) {
    return Bounds{transform().Position(), glm::vec3(0.0f)};
  }
  const Transform* root = rootBone.Get();
  if (const std::optional<Bounds>& box = RootBox(found.file, root)) {
    return TransformBounds(root->LocalToWorld(), *box);
  }
  return FollowBones(*found.mesh);
}

void SkinnedMeshRenderer::Fields(FieldVisitor& visitor) {
  Renderer::Fields(visitor);
  mesh.Fields(visitor);
  visitor.Field("skinIndex", skinIndex);
  visitor.Field("bones", bones);
  visitor.Field("rootBone", rootBone);
}

}  // namespace bonk
