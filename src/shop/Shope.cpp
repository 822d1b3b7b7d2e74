/*
 * Runs the shop for one catalogue at a time, weapons or characters. Opening copies the current
 * selection from the GameManager, rebuilds the cells and the list of regular items, and shows the
 * selected item on its stand. Taps change only the shop's own copy of the selection, which goes
 * back to the GameManager when the shop is disabled. Items are unlocked by a random purchase with
 * coins or by ads, and a full unlock is written to the GameManager at once. The random purchase is
 * a routine that waits between steps, so it checks its conditions again before paying.
 */
#include "shop/Shope.h"

#include <stdexcept>

#include "flow/GameManager.h"
#include "flow/NothingFound.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/UiActions.h"
#include "util/Extension.h"
#include "util/SoundManager.h"
#include "util/Utility.h"

namespace bonk {
namespace {

GameManager& Manager() {
  GameManager* manager = GameManager::instance.Get();
  if (!manager) {
    throw std::runtime_error("Shope: the scene has no GameManager to take the catalogues from");
  }
  return *manager;
}

// Decides which items enter the random purchase, by the first letter of the id's text. A cell's
// look and container go by the item's regular number instead, so a new regular item needs both.
bool NamesRegularTier(UnlockId id) {
  return ToString(id).starts_with('R');
}

}  // namespace

void Shope::OnEnable() {
  if (txtAdBtn) {
    txtAdBtn->Format("{0}", StringManager::SHOP_AD_REWARD);
  }
  if (txtNormalBtn) {
    txtNormalBtn->Format("{0}{1}<size=22>RANDOM UNLOCK</size>", StringManager::REGULAR_PRICE, "\n");
  }
  // The event reports only later changes, so the label is filled once by hand before subscribing.
  SetPlayerCoins(PlayerData::GetPlayerCoins());
  PlayerData::OnPlayerCoinsChanged.Add(this, &Shope::SetPlayerCoins);
}

void Shope::OnDisable() {
  // Pairs with the Add in OnEnable, so a hidden shop gets no coin updates and reopening does not
  // subscribe twice.
  PlayerData::OnPlayerCoinsChanged.Remove(this, &Shope::SetPlayerCoins);
  // Before any opening the pair is only the start values; handing it over would replace the
  // player's real selection with the first item.
  const bool opened = chars != nullptr || weapons != nullptr;
  if (!opened || !GameManager::instance) {
    return;
  }
  GameManager::instance->SetNewSelected(selectedCharacter, selectedWeapon);
}

void Shope::OpenWeaponShope() {
  Open(true);
}

void Shope::OpenCharacterShop() {
  Open(false);
}

void Shope::Open(bool weapon) {
  GameManager& manager = Manager();
  // Both halves are copied, though only one catalogue is shown, because OnDisable hands both back.
  selectedWeapon = manager.selectedWeapon;
  selectedCharacter = manager.selectedCharacter;
  IsWeapon = weapon;
  ClearAllSelectables();
  if (weapon) {
    // Borrowed from the GameManager, not owned. A pointer that is not null also tells OnDisable
    // that the shop has been opened.
    weapons = &manager.GetAllWeapons();
    DifferentiateRegEpic(*weapons);
    SpawnAllSelectables(*weapons, weaponImages, *weaponPrefab);
    weaponDisplay->DisplayItem(selectedWeapon);
    Extension::Close(characterDisplay);
    Extension::Open(weaponDisplay);
  } else {
    chars = &manager.GetAllCharacters();
    DifferentiateRegEpic(*chars);
    SpawnAllSelectables(*chars, charImages, *characterPrefab);
    // The stand is opened before DisplayForShop, so it is already on when the character's dance is
    // started.
    Extension::Open(characterDisplay);
    characterDisplay->DisplayForShop(selectedCharacter);
    Extension::Close(weaponDisplay);
  }
  Extension::Open(*this);
  // Clicks the regular tab's button in code, so each opening starts on that tab; the locked total
  // is handed over next.
  btnRegular->Invoke();
  tabRegular->OpenButtons(regularTotal);
  // The first regular item is never drawn, so a locked first item alone leaves nothing to buy.
  if (RandomUnlockCount() != regularTotal) {
    RefreshRandomUnlock();
  }
}

void Shope::SetPlayerCoins(int amount) {
  if (coins) {
    coins->Format("{0}", amount);
  }
}

void Shope::OnSelectableTap(ShopSelectable& selectable) {
  if (SoundManager::instance) {
    SoundManager::instance->PlayButtonClick();
  }
  selectable.Selected();
  selected = selectable;
  for (const Ref<ShopSelectable>& cell : selectables) {
    // The tapped cell is skipped, or it would lose the highlight it has just been given.
    if (cell && cell.Get() != &selectable) {
      cell->Deselect();
    }
  }
  const GMCharacter& item = selectable.data;
  // A locked item can be looked at on the stand but does not become the selection.
  if (item.IsUnlocked()) {
    (IsWeapon ? selectedWeapon : selectedCharacter) = item.id;
  }
  if (IsWeapon) {
    weaponDisplay->DisplayItem(item.id);
  } else {
    characterDisplay->DisplayForShop(item.id);
  }
  // A locked epic item is unlocked by ads, so tapping one brings up the epic tab's button
  // container.
  if (!selectable.ISRegular() && !item.IsUnlocked()) {
    Extension::Open(tabEpic->btnContainer);
  }
}

void Shope::ClearAllSelectables() {
  for (const Ref<ShopSelectable>& cell : selectables) {
    if (cell) {
      world().DestroyImmediate(cell->gameObject());
    }
  }
  // Drops the references to the destroyed cells, so later searches meet only the cells of the next
  // catalogue.
  selectables.clear();
}

void Shope::DifferentiateRegEpic(const std::vector<GMCharacter>& arr) {
  regular.clear();
  regularTotal = 0;
  for (const GMCharacter& item : arr) {
    if (!NamesRegularTier(item.id)) {
      continue;
    }
    // These are copies in catalogue order. A purchase must therefore update its entry here too, or
    // the item would still count as locked and could be drawn again.
    regular.push_back(item);
    if (!item.IsUnlocked()) {
      ++regularTotal;
    }
  }
}

void Shope::SpawnAllSelectables(const std::vector<GMCharacter>& objs,
                                const std::vector<ShopButtonImg>& imgs, ShopSelectable& prefab) {
  for (const GMCharacter& item : objs) {
    const bool regularLook = item.regular > 0;
    const Material& mat = regularLook ? regMat : epicMat;
    const AssetPath& backgroundSprite = regularLook ? regSprite : epicSprite;
    RectTransform& container = regularLook ? *regularContainer : *epicContainer;

    ShopSelectable& cell = Instantiate(prefab, &container.transform());
    cell.transform().SetLocalScale(glm::vec3(1.0f));
    cell.transform().SetLocalPosition(glm::vec3(0.0f));
    cell.SetData(item, backgroundSprite, mat, GetShopButtonImage(imgs, item.id));
    if (Button* button = cell.OwnButton()) {
      // A locked regular cell cannot be tapped until it is bought. A locked epic one can, because
      // the tap is what picks it for the ad unlock.
      button->interactable = item.IsUnlocked() || !regularLook;
      // The listener holds references and tests them at the click, so it does nothing once the
      // shop or the cell is gone.
      const Ref<Shope> shop = this;
      const Ref<ShopSelectable> tapped = cell;
      button->onClick.AddListener([shop, tapped] {
        if (shop && tapped) {
          shop->OnSelectableTap(*tapped);
        }
      });
    }
    selectables.emplace_back(cell);
  }
}

AssetPath Shope::GetShopButtonImage(const std::vector<ShopButtonImg>& imgs, UnlockId id) {
  for (const ShopButtonImg& img : imgs) {
    if (img.id == id) {
      return img.buttonSprite;
    }
  }
  // An item without a picture entry gets an empty path rather than an error.
  return {};
}

void Shope::OnUnlockRandomButtonTap() {
  // Each tap starts a run of its own, and runs can overlap; the checks inside UnlockRandomItem
  // allow for that.
  StartRoutine(UnlockRandomItem());
}

Routine Shope::UnlockRandomItem() {
  if (!CanBuyRandom()) {
    co_return;
  }
  Ref<ShopSelectable> s;
  // Up to ten highlights of 0.1 seconds, about one second in all. They are for show: the prize is
  // drawn separately afterwards.
  for (int i = 0; i < 10; ++i) {
    // Another run started earlier may have bought the last one meanwhile.
    if (RandomUnlockCount() == 0) {
      break;
    }
    ShopSelectable* cell = FindCell(GetLockedItemID());
    if (!cell) {
      // Uses up a turn without waiting, so a missing cell shortens the flicker instead of stalling
      // it.
      continue;
    }
    if (s && s.Get() != cell) {
      s->Deselect();
    }
    cell->Selected();
    s = cell;
    // Other code runs during this wait: coins may be spent, items bought, or the cells rebuilt for
    // the other catalogue. That is why s is a Ref and the counts are taken anew each turn.
    co_await WaitSeconds(0.1f);
  }
  // Coins and items may have gone to another run during the flicker; check again so the
  // price is never taken twice for one balance.
  if (!CanBuyRandom()) {
    // Removes the highlight the flicker left behind, unless it sits on the cell the player had
    // selected.
    if (s && s != selected) {
      s->Deselect();
    }
    co_return;
  }
  // There is no wait from here to the end, so no other run can come between the draw, the unlock
  // and the payment. The call also leaves the prize's index in lockedItemId, which the next lines
  // depend on.
  const UnlockId prize = GetLockedItemID();
  GMCharacter bought = regular[static_cast<std::size_t>(lockedItemId)];
  ShopSelectable* cell = FindCell(prize);
  if (cell) {
    if (Button* button = cell->OwnButton()) {
      button->interactable = true;
    }
    bought = cell->data;
  }
  bought.UnlockedAmount = 1.0f;
  // Written back before RefreshRandomUnlock counts, so the prize no longer counts as locked.
  regular[static_cast<std::size_t>(lockedItemId)] = bought;
  if (cell) {
    cell->SetData(bought);
    // Treated as a tap once the item is marked unlocked, so the prize can become the selection; it
    // also clears the last flicker highlight.
    OnSelectableTap(*cell);
  }
  StoreUnlock(prize);
  PlayerData::AddCoins(-StringManager::REGULAR_PRICE);
  RefreshRandomUnlock();
}

void Shope::OnWatchAdToGetMoneyHappen() {
  PlayerData::AddCoins(StringManager::SHOP_AD_REWARD);
  tabRegular->RefreshButton();
}

void Shope::OnUnlockFromAdButtonTap() {
  ShopSelectable* cell = selected.Get();
  if (!cell) {
    Log::Warning("Shope: no cell is selected for the ad unlock");
    return;
  }
  GMCharacter next = cell->data;
  // Each ad adds half: 0 becomes 0.5, then 1. The first half is kept only in the cell's copy; the
  // GameManager is told once the amount reaches 1.
  next.UnlockedAmount += 0.5f;
  cell->SetData(next);
  OnSelectableTap(*cell);
  if (next.UnlockedAmount >= 1.0f) {
    StoreUnlock(next.id);
  }
}

UnlockId Shope::GetLockedItemID() {
  // Without this check the loop below would never end when no item from index 1 on is locked.
  if (RandomUnlockCount() == 0) {
    throw NothingFound("No locked regular item after the first to unlock");
  }
  while (true) {
    // Draws from 1 to size - 1 and repeats until the item is locked. With 4 items and item 2
    // owned, a draw of 2 is thrown away and 1 or 3 is returned.
    lockedItemId = Random::Range(1, static_cast<int>(regular.size()));
    const GMCharacter& item = regular[static_cast<std::size_t>(lockedItemId)];
    if (!item.IsUnlocked()) {
      return item.id;
    }
  }
}

int Shope::RandomUnlockCount() const {
  int count = 0;
  for (std::size_t i = 1; i < regular.size(); ++i) {
    if (!regular[i].IsUnlocked()) {
      ++count;
    }
  }
  return count;
}

void Shope::StoreUnlock(UnlockId id) {
  // IsWeapon changes together with the cells and the regular list in Open, so the unlock goes to
  // the catalogue now on show.
  if (IsWeapon) {
    Manager().SetWeaponAsUnlocked(id, 1.0f);
  } else {
    Manager().SetCharAsUnlocked(id, 1.0f);
  }
}

ShopSelectable* Shope::FindCell(UnlockId id) const {
  for (const Ref<ShopSelectable>& cell : selectables) {
    if (cell && cell->data.id == id) {
      return cell.Get();
    }
  }
  return nullptr;
}

bool Shope::CanBuyRandom() const {
  // Coins are tested first, so a player short of coins gets the message even when every item is
  // owned. The check is not silent: a failure shows a message or logs a warning.
  if (PlayerData::GetPlayerCoins() < StringManager::REGULAR_PRICE) {
    Utility::ShowAndroidToastMessage("Don't Have Enough Money.");
    return false;
  }
  if (RandomUnlockCount() == 0) {
    Log::Warning("Shope: every regular item of this group is owned; nothing to unlock at random");
    return false;
  }
  return true;
}

void Shope::RefreshRandomUnlock() {
  if (tabRegular) {
    tabRegular->SetLockedTotal(RandomUnlockCount());
  }
}

// Covers what the scene sets up; the selection, the regular list and the cells are left out
// because Open builds them.
void Shope::Fields(FieldVisitor& visitor) {
  visitor.Field("coins", coins);
  visitor.Field("txtAdBtn", txtAdBtn);
  visitor.Field("txtNormalBtn", txtNormalBtn);
  visitor.Field("regMat", regMat);
  visitor.Field("epicMat", epicMat);
  visitor.Field("regSprite", regSprite);
  visitor.Field("epicSprite", epicSprite);
  visitor.Field("characterPrefab", characterPrefab);
  visitor.Field("weaponPrefab", weaponPrefab);
  visitor.Field("regularContainer", regularContainer);
  visitor.Field("epicContainer", epicContainer);
  visitor.Field("btnRegular", btnRegular);
  visitor.Field("btnEpic", btnEpic);
  visitor.Field("tabRegular", tabRegular);
  visitor.Field("tabEpic", tabEpic);
  visitor.Field("weaponDisplay", weaponDisplay);
  visitor.Field("characterDisplay", characterDisplay);
  visitor.Field("charImages", charImages);
  visitor.Field("weaponImages", weaponImages);
}

// Static, so the operations can be registered before any shop exists.
void Shope::RegisterActions() {
  UiActions& actions = UiActions::Default();
  actions.Register("Shope", "OpenWeaponShope", &Shope::OpenWeaponShope);
  actions.Register("Shope", "OpenCharacterShop", &Shope::OpenCharacterShop);
  actions.Register("Shope", "SetPlayerCoins", &Shope::SetPlayerCoins);
  actions.Register("Shope", "OnSelectableTap", &Shope::OnSelectableTap);
  actions.Register("Shope", "ClearAllSelectables", &Shope::ClearAllSelectables);
  actions.Register("Shope", "OnUnlockRandomButtonTap", &Shope::OnUnlockRandomButtonTap);
  actions.Register("Shope", "OnWatchAdToGetMoneyHappen", &Shope::OnWatchAdToGetMoneyHappen);
  actions.Register("Shope", "OnUnlockFromAdButtonTap", &Shope::OnUnlockFromAdButtonTap);
  actions.Register("Tab", "OpenButtons", &Tab::OpenButtons);
  actions.Register("Tab", "RefreshButton", &Tab::RefreshButton);
  actions.Register("ShopSelectable", "Selected", &ShopSelectable::Selected);
  actions.Register("ShopSelectable", "Deselect", &ShopSelectable::Deselect);
}

}  // namespace bonk
