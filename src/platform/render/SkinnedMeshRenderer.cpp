#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/GameObject.h"

namespace bonk {
namespace {

const std::vector<glm::mat4>& NoMatrices() {
  static const std::vector<glm::mat4> none;
  return none;
}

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
  jointBoxes_.assign(binds.size(), JointBox{});
  if (!shared) {
    return;
  }
  for (std::size_t v = 0; v < shared->joints.size(); ++v) {
    for (int k = 0; k < 4; ++k) {
      const std::size_t joint = shared->joints[v][k];
      if (shared->weights[v][k] <= 0.0f || joint >= binds.size()) {
        continue;
      }
      const glm::vec3 local = glm::vec3(binds[joint] * glm::vec4(shared->positions[v], 1.0f));
      JointBox& entry = jointBoxes_[joint];
      if (!entry.used) {
        entry = {Bounds{local, glm::vec3(0.0f)}, true};
      } else {
        entry.box.Encapsulate(local);
      }
    }
  }
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  const Mesh* shared = SharedMesh();
  if (!shared) {
    return Bounds{transform().Position(), glm::vec3(0.0f)};
  }
  RefreshJointBoxes();
  bool any = false;
  Bounds world;
  for (std::size_t j = 0; j < jointBoxes_.size() && j < bones.size(); ++j) {
    const Transform* bone = bones[j].Get();
    if (!jointBoxes_[j].used || !bone) {
      continue;
    }
    const Bounds placed = TransformBounds(bone->LocalToWorld(), jointBoxes_[j].box);
    if (any) {
      world.Encapsulate(placed);
    } else {
      world = placed;
      any = true;
    }
  }
  if (!any) {
    return TransformBounds(transform().LocalToWorld(), shared->bounds);
  }
  return world;
}

void SkinnedMeshRenderer::Fields(FieldVisitor& visitor) {
  Renderer::Fields(visitor);
  mesh.Fields(visitor);
  visitor.Field("skinIndex", skinIndex);
  visitor.Field("bones", bones);
  visitor.Field("rootBone", rootBone);
}

}  // namespace bonk
