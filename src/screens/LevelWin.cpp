#include "screens/LevelWin.h"

#include "platform/core/FieldVisitor.h"
#include "util/Extension.h"
#include "util/SoundManager.h"

namespace bonk {

void LevelWin::ShowLevelResult(const GMCharacter& character, bool weapon) {
  data = character;
  isWeapon = weapon;
  Extension::Open(*this);
  if (SoundManager::instance) {
    SoundManager::instance->PlayWinSound();
  }
  // The no-item record: every item is owned, so there is no progress to show.
  if (character.UnlockedAmount == -1.0f) {
    Extension::Close(characterFill);
  }
}

void LevelWin::Fields(FieldVisitor& visitor) {
  visitor.Field("coinParent", coinParent);
  visitor.Field("t", t);
  visitor.Field("characterFill", characterFill);
  visitor.Field("isWeapon", isWeapon);
  visitor.Field("data", data);
}

}  // namespace bonk
