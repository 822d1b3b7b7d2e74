// Draws a mesh bent by a skeleton: each vertex follows its joints, the bone transforms, as
// they are posed now. The bones are ordinary objects of the model's tree, so anything
// parented to a bone (a held hammer) moves with it.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Frustum.h"
#include "platform/render/MeshSource.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinPoseBounds.h"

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
  // For a mesh of a model file with a root bone: one fixed box carried by the root bone, the
  // one that holds the mesh in the file's rest pose and all through each of its clips, with a
  // little room for poses that mix two clips. It costs one box transform however many bones
  // there are; a pose set from code beyond what the clips reach is not followed. Otherwise (a
  // mesh from code, no root bone) each joint's share of the mesh carried by its bone as it is
  // posed now.
  Bounds WorldBounds() const override;
  // The same answer as TestPlanesAABB(planes, WorldBounds()), asked for every enemy every
  // frame. A ball around the root bone's box, carried up through the bones' own poses, settles
  // it without posing the root bone whenever the ball lies clearly on one side of the view.
  bool TouchesPlanes(const FrustumPlanes& planes) const;
  void Fields(FieldVisitor& visitor) override;

 private:
  void RefreshJointBoxes() const;
  // The fixed box in the root bone's space, or nothing when the bones must be followed.
  const std::optional<Bounds>& RootBox(const std::shared_ptr<const Model>& shared,
                                       const Transform* root) const;
  Bounds FollowBones(const Mesh& shared) const;

  std::vector<glm::mat4> inverseBindFromCode_;
  mutable const Mesh* boxedMesh_ = nullptr;
  mutable const std::vector<glm::mat4>* boxedBinds_ = nullptr;
  mutable JointBoxes jointBoxes_;
  // The root box belongs to this file, root, skin and mesh.
  mutable bool rootBoxed_ = false;
  mutable const Model* rootBoxFile_ = nullptr;
  mutable const Transform* rootBoxRoot_ = nullptr;
  mutable int rootBoxSkin_ = -1;
  mutable int rootBoxMesh_ = -1;
  mutable std::optional<Bounds> rootBox_;
};

}  // namespace bonk
