// One cell of the shop grid: its own copy of a catalogue item, shown locked, unlocked or
// selected, with an ad counter on epic items. (The engine's Selectable is the base of
// buttons, hence the longer name.)
#pragma once

#include "flow/GMCharacter.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bonk {

class Button;

class ShopSelectable : public Component {
 public:
  // A copy: changing it leaves the catalogue alone.
  GMCharacter data;
  Ref<GameObject> adCounter;
  Ref<Label> adCount;
  // Tint of the picture while an epic item is locked.
  Color lockedColor = kGrey;
  Ref<Image> background;
  Ref<Image> locked;
  Ref<Image> unlocked;
  Ref<Image> selected;

  // Gives the images the tier look and the picture, then shows the item.
  void SetData(const GMCharacter& character, const AssetPath& backgroundSprite, const Material& mat,
               const AssetPath& shop);
  // Shows the item by its unlock state. A locked regular cell keeps its template look.
  void SetData(const GMCharacter& newData);
  void Selected();
  void Deselect();
  bool ISRegular() const { return data.regular > 0; }
  // The button on the cell's own object; null when the template has none.
  Button* OwnButton() const;

  void Fields(FieldVisitor& visitor) override;

 private:
  void SetAdCounter();
};

}  // namespace bonk
