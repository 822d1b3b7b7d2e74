// Moves its object under a bone of a model spawned nearby, by the bone's name, keeping its
// local pose: a scene puts the hammer holder beside the character's ModelInstance with
// bone "Hand_R", and the holder then rides in the hand.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bonk {

class Transform;

class BoneAttachment : public Component {
 public:
  std::string bone;

  bool IsAttached() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  // Searches the trees of the ancestors, nearest first, outside this object's own subtree.
  Transform* FindBone() const;
  bool TryAttach();
};

}  // namespace bonk
