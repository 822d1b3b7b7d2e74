// Pairs a catalogue item with the picture its shop cell shows.
#pragma once

#include "flow/UnlockId.h"
#include "platform/core/FieldVisitor.h"

namespace bonk {

struct ShopButtonImg {
  UnlockId id = UnlockId::REG_1;
  AssetPath buttonSprite;

  void Fields(FieldVisitor& visitor) {
    visitor.Field("id", id);
    visitor.Field("buttonSprite", buttonSprite);
  }
};

}  // namespace bonk
