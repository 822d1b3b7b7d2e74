// One item of a catalogue (a character or a weapon): its model, identifier, pictures and
// unlock state. A plain value, copied with the catalogue.
#pragma once

#include <string>

#include "flow/UnlockId.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

struct GMCharacter {
  // Only a label for the scene's author; the game never shows it.
  std::string displayText;
  // The item's model template.
  Ref<GameObject> obj;
  UnlockId id = UnlockId::REG_1;
  AssetPath background;
  AssetPath fillImage;
  // 1 or more: owned. Below 1: locked. 0 or less: wholly locked, so it can become a goal.
  float UnlockedAmount = 0.0f;
  // Greater than 0: regular tier; otherwise epic.
  int regular = 0;

  bool IsUnlocked() const { return UnlockedAmount >= 1.0f; }
  bool IsWhollyLocked() const { return UnlockedAmount <= 0.0f; }

  // What the win screen gets when every item of both catalogues is owned.
  static GMCharacter NoItem() {
    GMCharacter none;
    none.UnlockedAmount = -1.0f;
    return none;
  }

  void Fields(FieldVisitor& visitor) {
    visitor.Field("displayText", displayText);
    visitor.Field("obj", obj);
    visitor.Field("id", id);
    visitor.Field("background", background);
    visitor.Field("fillImage", fillImage);
    visitor.Field("UnlockedAmount", UnlockedAmount);
    visitor.Field("regular", regular);
  }
};

}  // namespace bonk
