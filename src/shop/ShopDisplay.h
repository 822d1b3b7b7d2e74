// A stand that shows exactly one of a fixed set of item models, each a child object, by
// hiding all the others. It is the shop's turning stand and the weapon holder in a hand.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "flow/UnlockId.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class ShopDisplay : public Component {
 public:
  // Only id, obj and displayText of each entry matter here.
  std::vector<GMCharacter> data;
  // A shine shown with the stand; may be empty.
  Ref<GameObject> shinning;
  // Turning speed in degrees per second about the world's up axis.
  float speed = 0.0f;

  // Shows the first entry with this id; false (and nothing changes) when there is none.
  bool DisplayItem(UnlockId id);
  // As DisplayItem; a shown character dances.
  void DisplayForShop(UnlockId id);
  // Shows a random entry; false only for a stand without entries.
  bool DisplayRandomItem();

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnValidate() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  const GMCharacter* Find(UnlockId id) const;
  void HideAllDisplay();
};

}  // namespace bonk
