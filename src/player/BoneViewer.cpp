/*
 * Walks down from each root bone and draws as it goes, with a sphere per bone and a line to each
 * child before descending into it. An empty root entry throws, after the roots before it have been
 * drawn.
 */
#include "player/BoneViewer.h"

#include <stdexcept>
#include <string>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"

namespace bonk {

void BoneViewer::Fields(FieldVisitor& visitor) {
  visitor.Field("armatureColor", armatureColor);
  visitor.Field("armatureSize", armatureSize);
  visitor.Field("boneColor", boneColor);
  visitor.Field("rootBones", rootBones);
}

void BoneViewer::OnDrawGizmos(Gizmos& gizmos) {
  for (std::size_t i = 0; i < rootBones.size(); ++i) {
    Transform* root = rootBones[i].Get();
    if (!root) {
      throw std::invalid_argument("BoneViewer on " + gameObject().Path() + ": rootBones[" +
                                  std::to_string(i) + "] is empty");
    }
    DrawABone(gizmos, *root);
  }
}

void BoneViewer::DrawABone(Gizmos& gizmos, Transform& root) {
  gizmos.SetColor(armatureColor);
  gizmos.DrawWireSphere(root.Position(), armatureSize);
  for (Transform* child : root.Children()) {
    // Set again for each child, because drawing the previous child's subtree changed the colour.
    gizmos.SetColor(boneColor);
    // Skips the child's whole subtree. Roots are drawn without this test.
    if (!child->gameObject().ActiveSelf()) {
      continue;
    }
    gizmos.DrawLine(root.Position(), child->Position());
    DrawABone(gizmos, *child);
  }
}

}  // namespace bonk
