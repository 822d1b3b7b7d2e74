// The shop screen: one group of the catalogue at a time (weapons or characters) as a grid of
// cells split between a regular and an epic container, the coin balance, the item stands, the
// random unlock for coins and the two reward buttons. Closing it hands the equipped
// character and weapon to the game manager.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "flow/UnlockId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shop/ShopButtonImg.h"
#include "shop/ShopDisplay.h"
#include "shop/ShopSelectable.h"
#include "shop/Tab.h"

namespace bonk {

class Shope : public Component {
 public:
  Ref<Label> coins;
  Ref<Label> txtAdBtn;
  Ref<Label> txtNormalBtn;
  Material regMat;
  Material epicMat;
  AssetPath regSprite;
  AssetPath epicSprite;
  Ref<ShopSelectable> characterPrefab;
  Ref<ShopSelectable> weaponPrefab;
  Ref<RectTransform> regularContainer;
  Ref<RectTransform> epicContainer;
  Ref<Button> btnRegular;
  Ref<Button> btnEpic;
  Ref<Tab> tabRegular;
  Ref<Tab> tabEpic;
  Ref<ShopDisplay> weaponDisplay;
  Ref<ShopDisplay> characterDisplay;
  std::vector<ShopButtonImg> charImages;
  std::vector<ShopButtonImg> weaponImages;

  // The game manager's catalogues themselves, borrowed at each opening; null before the first.
  std::vector<GMCharacter>* chars = nullptr;
  std::vector<GMCharacter>* weapons = nullptr;
  UnlockId selectedWeapon = UnlockId::REG_1;
  UnlockId selectedCharacter = UnlockId::REG_1;
  bool IsWeapon = false;
  std::vector<Ref<ShopSelectable>> selectables;
  Ref<ShopSelectable> selected;
  // Copies of the shown group's items whose id names the regular tier.
  std::vector<GMCharacter> regular;
  int lockedItemId = 0;
  // Locked items among regular.
  int regularTotal = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

  void OpenWeaponShope();
  void OpenCharacterShop();
  void SetPlayerCoins(int amount);
  void OnSelectableTap(ShopSelectable& selectable);
  void ClearAllSelectables();
  void DifferentiateRegEpic(const std::vector<GMCharacter>& arr);
  void SpawnAllSelectables(const std::vector<GMCharacter>& objs,
                           const std::vector<ShopButtonImg>& imgs, ShopSelectable& prefab);
  // The sprite of the first entry for the id; none when there is no entry.
  static AssetPath GetShopButtonImage(const std::vector<ShopButtonImg>& imgs, UnlockId id);

  void OnUnlockRandomButtonTap();
  // A second of flicker over the locked cells, then one locked regular item (never the first)
  // is bought for the regular price and equipped.
  Routine UnlockRandomItem();
  void OnWatchAdToGetMoneyHappen();
  // Half-way to unlocked per tap on the cell tapped last; two taps own an epic item.
  void OnUnlockFromAdButtonTap();
  // A random locked entry of regular after the first. Throws NothingFound when there is none,
  // which would otherwise draw for ever.
  UnlockId GetLockedItemID();
  // The locked entries of regular after the first: what the random unlock can draw.
  int RandomUnlockCount() const;

  // Registers the operations scene files bind to buttons.
  static void RegisterActions();

 private:
  void Open(bool weapon);
  void StoreUnlock(UnlockId id);
  ShopSelectable* FindCell(UnlockId id) const;
  // The random unlock is refused for too few coins (with the toast) or nothing to draw.
  bool CanBuyRandom() const;
  void RefreshRandomUnlock();
};

}  // namespace bonk
