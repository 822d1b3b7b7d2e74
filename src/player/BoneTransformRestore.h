// Records the pose of a skeleton when it is created and can put the bones back into it.
// Bones are matched to entries purely by visiting order: depth first, a bone before its
// children, and only children whose own active flag is set.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/PositionRotation.h"

namespace bonk {

class BoneTransformRestore : public Component {
 public:
  std::vector<Ref<Transform>> rootBones;
  std::vector<PositionRotation> initialRotPos;
  int index = 0;

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;
  void EditorCommands(EditorCommandList& commands) override;

  void StoreBoneInitialTransform();
  // Throws std::out_of_range at the first bone that has no recorded entry; the bones before
  // it stay restored.
  void RestoreBonesTransform();
  void StoreBonesPosAndRod(Transform& root);
  void RestoreBonesPosAndRot(Transform& root);
  void ClearTheInitialPosList();

 private:
  Transform& RootAt(std::size_t position) const;
};

}  // namespace bonk
