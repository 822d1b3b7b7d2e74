// Draws a character's skeleton in the editor view: a wire sphere at every bone and a line to
// each active child bone.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class BoneViewer : public Component {
 public:
  glm::vec4 armatureColor{1.0f};
  float armatureSize = 0.05f;
  glm::vec4 boneColor{1.0f};
  std::vector<Ref<Transform>> rootBones;

  void Fields(FieldVisitor& visitor) override;
  void OnDrawGizmos(Gizmos& gizmos) override;
  void DrawABone(Gizmos& gizmos, Transform& root);
};

}  // namespace bonk
