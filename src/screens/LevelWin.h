// The screen shown after a won level: the coin total and the level's pay, the progress
// towards the current unlock goal, a reward button that owns the goal item at once, and the
// way on to the next level, which counts the pay into the coin label first.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace bonk {

class Button;
class Image;
class Label;

class LevelWin : public Component {
 public:
  Ref<Label> coins;
  Ref<Label> winPrice;
  // The continue control's label.
  Ref<Label> btnContinue;
  Ref<Button> btnWatchAd;
  // Coin pictures of the pay animation, one per step; at least ten.
  Ref<GameObject> coinParent;
  std::vector<Ref<Transform>> t;
  // The block that shows the unlock progress.
  Ref<GameObject> characterFill;
  Ref<Image> unlockBg;
  Ref<Image> unlockFill;
  Ref<Image> progress;
  Ref<Label> per;
  // Set by ShowLevelResult: the goal item with its progress before this win, or the no-item
  // record, and whether it is a weapon.
  bool isWeapon = false;
  GMCharacter data;

  void ShowLevelResult(const GMCharacter& character, bool weapon);
  void OnContinueButtonTap();
  void OnGetTheItemAfterAd();

  void Fields(FieldVisitor& visitor) override;

 private:
  Routine FillImageToNextStep(float init, float increment);
  Routine CoinCollectAnimation();
  void ShowProgress(float value);

  RoutineHandle coinCount_;
};

}  // namespace bonk
