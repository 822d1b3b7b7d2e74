/*
 * Draws a shop cell from its own copy of an item. The long SetData dresses the images and hands
 * over to the short one, which picks the visible images, the tint and the ad counter from the
 * unlock state. Selecting and deselecting then change only the selection mark and the tint, so
 * they can be repeated freely.
 */
#include "shop/ShopSelectable.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "util/Extension.h"

namespace bonk {

void ShopSelectable::SetData(const GMCharacter& character, const AssetPath& backgroundSprite,
                             const Material& mat, const AssetPath& shop) {
  data = character;
  if (unlocked) {
    unlocked->sprite = shop;
  }
  if (locked) {
    locked->sprite = shop;
    locked->material = mat;
  }
  if (background) {
    background->sprite = backgroundSprite;
  }
  SetData(data);
}

void ShopSelectable::SetData(const GMCharacter& newData) {
  data = newData;
  if (data.IsUnlocked()) {
    Extension::Close(locked);
    Extension::Open(unlocked);
    // Regular items stop here, as the tint and the ad counter below are for epic ones.
    if (ISRegular()) {
      return;
    }
  } else {
    if (ISRegular()) {
      return;
    }
    // A locked epic item still shows its picture, only tinted.
    Extension::Open(unlocked);
  }
  if (unlocked) {
    // Two ad steps of 0.5 add up to exactly 1, so the equality holds; at 0.5 the locked tint
    // stays.
    unlocked->color = data.UnlockedAmount == 1.0f ? kWhite : lockedColor;
  }
  SetAdCounter();
}

void ShopSelectable::SetAdCounter() {
  Extension::Open(adCounter);
  if (data.IsUnlocked()) {
    Extension::Close(adCounter);
    return;
  }
  if (adCount) {
    // Turns the fraction into ads watched out of two: 0 gives 0/2 and 0.5 gives 1/2.
    adCount->Format("{0}/{1}", static_cast<int>(data.UnlockedAmount * 2.0f), 2);
  }
}

void ShopSelectable::Selected() {
  Extension::Open(selected);
  if (unlocked) {
    unlocked->color = kWhite;
  }
}

void ShopSelectable::Deselect() {
  Extension::Close(selected);
  if (unlocked) {
    // Selected made the picture white even for a locked item, so the tint has to be restored by
    // unlock state.
    unlocked->color = data.IsUnlocked() ? kWhite : lockedColor;
  }
}

Button* ShopSelectable::OwnButton() const {
  return gameObject().GetComponent<Button>();
}

void ShopSelectable::Fields(FieldVisitor& visitor) {
  visitor.Field("data", data);
  visitor.Field("adCounter", adCounter);
  visitor.Field("adCount", adCount);
  visitor.Field("lockedColor", lockedColor);
  visitor.Field("background", background);
  visitor.Field("locked", locked);
  visitor.Field("unlocked", unlocked);
  visitor.Field("selected", selected);
}

}  // namespace bonk
