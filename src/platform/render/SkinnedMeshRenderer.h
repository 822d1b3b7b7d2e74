// Draws a mesh bent by a skeleton: each vertex follows its joints, the bone transforms, as
// they are posed now. The bones are ordinary objects of the model's tree, so anything
// parented to a bone (a held hammer) moves with it.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshSource.h"
#include "platform/render/Renderer.h"

namespace bonk {

class SkinnedMeshRenderer : public Renderer {
 public:
  MeshSource mesh;
  // The skin of the model file that gives the inverse bind matrices, or -1.
  int skinIndex = -1;
  // One per skin joint, in the order the mesh's joint numbers use.
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  // For a mesh set from code, together with the bind matrices its joints need.
  void SetMesh(std::shared_ptr<const Mesh> shared, std::vector<glm::mat4> inverseBindMatrices);
  // One per bone: takes model-space vertices into the joint's space at bind time.
  const std::vector<glm::mat4>& InverseBindMatrices() const;
  // Bone world matrix times inverse bind matrix: where each joint puts its vertices now.
  // A bone that no longer exists leaves its vertices with the renderer's own transform.
  std::vector<glm::mat4> SkinMatrices() const;

  const Mesh* SharedMesh() const override;
  // Each joint's share of the mesh, as a box in the joint's space, carried by the bone's
  // current pose; close to the skinned mesh without skinning every vertex.
  Bounds WorldBounds() const override;
  void Fields(FieldVisitor& visitor) override;

 private:
  struct JointBox {
    Bounds box;
    bool used = false;
  };

  void RefreshJointBoxes() const;

  std::vector<glm::mat4> inverseBindFromCode_;
  mutable const Mesh* boxedMesh_ = nullptr;
  mutable const std::vector<glm::mat4>* boxedBinds_ = nullptr;
  mutable std::vector<JointBox> jointBoxes_;
};

}  // namespace bonk
