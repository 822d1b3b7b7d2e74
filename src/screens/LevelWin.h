// The screen shown after a won level: the pay, the progress towards the current unlock goal
// and the way on to the next level. Its labels, pictures and buttons join with the UI toolkit.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace bonk {

class LevelWin : public Component {
 public:
  // Coin pictures of the pay animation.
  Ref<GameObject> coinParent;
  std::vector<Ref<Transform>> t;
  // The block that shows the unlock progress.
  Ref<GameObject> characterFill;
  // Set by ShowLevelResult: the goal item with its progress before this win, or the no-item
  // record, and whether it is a weapon.
  bool isWeapon = false;
  GMCharacter data;

  void ShowLevelResult(const GMCharacter& character, bool weapon);

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
