/*
 * Shows one model out of a list by closing them all and opening the chosen one, and turns the
 * stand a little each frame. An item is picked by id or at random, and the shop's variant also
 * starts a character's dance. The shine is opened and closed together with the stand.
 */
#include "shop/ShopDisplay.h"

#include <glm/vec3.hpp>
#include <string>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "player/AnimationManager.h"
#include "util/Extension.h"

namespace bonk {

bool ShopDisplay::DisplayItem(UnlockId id) {
  const GMCharacter* found = Find(id);
  if (!found) {
    Log::Error("The object is not found in the list");
    return false;
  }
  // Hiding waits until the lookup has succeeded, so an unknown id leaves the current model up.
  HideAllDisplay();
  Extension::Open(found->obj);
  return true;
}

void ShopDisplay::DisplayForShop(UnlockId id) {
  if (!DisplayItem(id)) {
    return;
  }
  // DisplayItem returned true, so the entry exists and Find cannot give null here; its model
  // reference may still be empty.
  const Ref<GameObject>& shown = Find(id)->obj;
  if (!shown) {
    return;
  }
  // A model without an AnimationManager is simply shown.
  if (auto* manager = shown->GetComponent<AnimationManager>()) {
    manager->PlayDanceAnimatin();
  }
}

bool ShopDisplay::DisplayRandomItem() {
  if (data.empty()) {
    // Nothing can be shown; say so rather than claim an item is in the hand.
    Log::Error("{}: the stand has no items to show", gameObject().Path());
    return false;
  }
  // The result is used as an index unchecked, so the upper bound must be exclusive: 3 entries give
  // 0, 1 or 2.
  const int index = Random::Range(0, static_cast<int>(data.size()));
  HideAllDisplay();
  Extension::Open(data[static_cast<std::size_t>(index)].obj);
  return true;
}

void ShopDisplay::OnEnable() {
  Extension::Open(shinning);
}

void ShopDisplay::OnDisable() {
  Extension::Close(shinning);
}

void ShopDisplay::OnFrame() {
  // A still stand leaves its transform alone: setting it would mark the whole item tree
  // below as moved every frame.
  if (speed == 0.0f || Time::deltaTime == 0.0f) {
    return;
  }
  // Scaled by the frame time to keep the pace steady: a speed of 90 over 0.02 seconds turns 1.8
  // degrees.
  const glm::quat turn = AngleAxis(speed * Time::deltaTime, glm::vec3(0.0f, 1.0f, 0.0f));
  // The turn is multiplied from the left to go about the world's axis; the other order would use
  // the stand's own, perhaps tilted, axis.
  transform().SetRotation(turn * transform().Rotation());
}

void ShopDisplay::OnValidate() {
  for (GMCharacter& entry : data) {
    // Assigned afresh before the name is added, so repeated validation does not pile up names.
    entry.displayText = ToString(entry.id);
    if (entry.obj) {
      entry.displayText += "_" + entry.obj->Name();
    }
  }
}

void ShopDisplay::Fields(FieldVisitor& visitor) {
  visitor.Field("data", data);
  visitor.Field("shinning", shinning);
  visitor.Field("speed", speed);
}

const GMCharacter* ShopDisplay::Find(UnlockId id) const {
  for (const GMCharacter& entry : data) {
    if (entry.id == id) {
      return &entry;
    }
  }
  return nullptr;
}

void ShopDisplay::HideAllDisplay() {
  for (const GMCharacter& entry : data) {
    Extension::Close(entry.obj);
  }
}

}  // namespace bonk
