/*
 * Saves bone poses into a flat list and writes them back by walking the same hierarchy again.
 * Storing and restoring must visit the same bones in the same order, as an entry does not say
 * which bone it belongs to. The member index is the restore walk's place in the list, shared by
 * the recursive calls and across all roots.
 */
#include "player/BoneTransformRestore.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/EditorCommandList.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace bonk {

void BoneTransformRestore::OnCreate() {
  StoreBoneInitialTransform();
}

void BoneTransformRestore::Fields(FieldVisitor& visitor) {
  visitor.Field("rootBones", rootBones);
  visitor.Field("initialRotPos", initialRotPos);
}

void BoneTransformRestore::EditorCommands(EditorCommandList& commands) {
  commands.Add("StoreBoneInitialTransform", [this] { StoreBoneInitialTransform(); });
  commands.Add("RestoreBonesTransform", [this] { RestoreBonesTransform(); });
}

void BoneTransformRestore::StoreBoneInitialTransform() {
  // Makes a repeated store replace the old poses; appended ones would never be reached, since
  // restoring starts at entry 0.
  ClearTheInitialPosList();
  for (std::size_t i = 0; i < rootBones.size(); ++i) {
    StoreBonesPosAndRod(RootAt(i));
  }
}

void BoneTransformRestore::RestoreBonesTransform() {
  index = 0;
  for (std::size_t i = 0; i < rootBones.size(); ++i) {
    RestoreBonesPosAndRot(RootAt(i));
  }
}

void BoneTransformRestore::StoreBonesPosAndRod(Transform& root) {
  initialRotPos.push_back({root.Position(), root.Rotation()});
  for (Transform* child : root.Children()) {
    // An inactive child is left out with everything below it. If it is active again by the time of
    // restoring, it takes the entry of the bone after it, and each later bone shifts by one.
    if (child->gameObject().ActiveSelf()) {
      StoreBonesPosAndRod(*child);
    }
  }
}

void BoneTransformRestore::RestoreBonesPosAndRot(Transform& root) {
  if (index < 0 || static_cast<std::size_t>(index) >= initialRotPos.size()) {
    throw std::out_of_range(fmt::format("{}: bone {} has no recorded pose (entry {} of {})",
                                        gameObject().Path(), root.gameObject().Path(), index,
                                        initialRotPos.size()));
  }
  const PositionRotation& pose = initialRotPos[static_cast<std::size_t>(index)];
  // The parent is placed before its children, because moving it afterwards would carry them away
  // from their restored poses.
  root.SetPositionAndRotation(pose.position, pose.rotation);
  ++index;
  for (Transform* child : root.Children()) {
    if (child->gameObject().ActiveSelf()) {
      RestoreBonesPosAndRot(*child);
    }
  }
}

void BoneTransformRestore::ClearTheInitialPosList() {
  initialRotPos.clear();
}

// Stops at an empty entry with an error that names it, since skipping it in one walk alone would
// shift the entries of later roots.
Transform& BoneTransformRestore::RootAt(std::size_t position) const {
  Transform* root = rootBones[position].Get();
  if (!root) {
    throw std::invalid_argument(
        fmt::format("{}: rootBones entry {} is empty", gameObject().Path(), position));
  }
  return *root;
}

}  // namespace bonk
