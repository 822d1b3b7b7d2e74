// The screen shown after the player was killed: ten seconds to revive the player, once per
// level attempt, after which the screen taps its own give-up button.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace bonk {

class Button;
class Image;
class Label;

class LevelLose : public Component {
 public:
  // The fraction of the ten seconds left.
  Ref<Image> fillImage;
  // The whole seconds left.
  Ref<Label> text;
  Ref<Button> loseItBtn;
  Ref<Button> btnRevive;

  void ShowResult();
  // The revive button's handler.
  void Revive();

  void Fields(FieldVisitor& visitor) override;

 private:
  Routine Sec10Timer();

  // Until the scene reloads.
  bool revived_ = false;
};

}  // namespace bonk
