// The shop screen in a real scene: the two tier tests, opening on either group, the coin
// label, taps that preview and equip, the random unlock, the rewards and the handover of the
// selection when the shop closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopScene.h"
#include "flow/NothingFound.h"
#include "flow/PlayerData.h"
#include "flow/StoredSelection.h"
#include "flow/StringManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiActions.h"

namespace bonk {
namespace {

using test::ShopSceneTest;

class ShopeTest : public ShopSceneTest {
 protected:
  void SetUp() override { Load(); }
  // Reads each entry's own flag, so the result is the same whether or not the stand itself is
  // switched on. Each entry must have an object, as the scene's stands do.
  std::vector<std::string> ShownOn(const Ref<ShopDisplay>& stand) const {
    std::vector<std::string> names;
    for (const GMCharacter& entry : stand->data) {
      if (entry.obj->ActiveSelf()) {
        names.push_back(entry.obj->Name());
      }
    }
    return names;
  }
  Tab& Regular() const { return *Shop().tabRegular; }
  // The capture covers the whole test, so the lines add up over several openings, oldest first.
  // Each has the form TabRegular:2, the tab's name and the number of regular items still locked.
  std::vector<std::string> TabLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines(LogLevel::Info)) {
      if (line.starts_with("Tab")) {
        lines.push_back(line);
      }
    }
    return lines;
  }
};

TEST_F(ShopeTest, OpeningShowsTheGroupAsCellsInTheirTierContainers) {
  Shop().OpenWeaponShope();
  ASSERT_TRUE(Shop().gameObject().ActiveSelf());
  ASSERT_EQ(Shop().selectables.size(), weaponIds.size());
  for (std::size_t i = 0; i < weaponIds.size(); ++i) {
    const ShopSelectable& cell = *Shop().selectables[i];
    // weaponIds holds three REG ids followed by EP_2, so indexes 0 to 2 are the regular tier.
    const bool regular = i < 3;
    EXPECT_EQ(cell.data.id, weaponIds[i]);
    EXPECT_EQ(cell.transform().Parent(),
              &(regular ? Shop().regularContainer : Shop().epicContainer)->transform());
    EXPECT_EQ(cell.background->sprite, regular ? Shop().regSprite : Shop().epicSprite);
    EXPECT_EQ(cell.locked->material.name, regular ? "regular" : "epic");
    EXPECT_EQ(cell.unlocked->sprite,
              AssetPath{"sprites/weapon_" + ToString(weaponIds[i]) + ".png"});
  }
  // Only the owned REG_1 and the epic cell can be tapped.
  EXPECT_TRUE(Cell(UnlockId::REG_1).OwnButton()->interactable);
  EXPECT_FALSE(Cell(UnlockId::REG_2).OwnButton()->interactable);
  EXPECT_TRUE(Cell(UnlockId::EP_2).OwnButton()->interactable);
  // Three regular weapons less the owned REG_1 leaves two locked.
  EXPECT_EQ(Shop().regularTotal, 2);
  EXPECT_EQ(ShownOn(Shop().weaponDisplay), (std::vector<std::string>{"WeaponStand_REG_1"}));
  EXPECT_FALSE(Shop().characterDisplay->gameObject().ActiveSelf());
  EXPECT_EQ(TabLines(), (std::vector<std::string>{"TabRegular:2"}));
  // These are the amounts the later tests work with: 150 coins earned by the ad reward and 250
  // paid for a random unlock.
  EXPECT_EQ(Shop().txtAdBtn->text, "150");
  EXPECT_EQ(Shop().txtNormalBtn->text, "250\n<size=22>RANDOM UNLOCK</size>");
  EXPECT_EQ(Shop().coins->text, "0");
}

TEST_F(ShopeTest, ReopeningRebuildsTheCellsAndCountsTheNewGroup) {
  for (GMCharacter& item : Manager().GetAllCharacters()) {
    item.UnlockedAmount = 1.0f;
  }
  Shop().OpenWeaponShope();
  // A Ref turns false once its object is destroyed, which shows that reopening removes the old
  // cells and does not merely hide them.
  const Ref<ShopSelectable> old = Shop().selectables.front();
  Shop().OpenCharacterShop();
  EXPECT_FALSE(old);
  EXPECT_EQ(Shop().selectables.size(), characterIds.size());
  EXPECT_EQ(TabLines(), (std::vector<std::string>{"TabRegular:2", "TabRegular:0"}));
  EXPECT_FALSE(Regular().normalPurchase->interactable);
  EXPECT_FALSE(Shop().weaponDisplay->gameObject().ActiveSelf());
  EXPECT_EQ(ShownOn(Shop().characterDisplay), (std::vector<std::string>{"CharacterStand_REG_1"}));
}

// The tier is decided twice. The id's name decides which items enter the list for the random
// unlock, while the regular field decides a cell's container and whether it can be tapped while
// locked. Items 2 and 3 are REG_3 and EP_2, each given the field of the opposite tier.
TEST_F(ShopeTest, TiersByIdNameAndByField) {
  // An R item with the epic field: drawn by the random unlock, yet looks epic and is tappable.
  Manager().GetAllWeapons()[2].regular = 0;
  // An E item with the regular field: never drawn, yet looks regular.
  Manager().GetAllWeapons()[3].regular = 1;
  Shop().OpenWeaponShope();
  std::vector<UnlockId> regularIds;
  for (const GMCharacter& item : Shop().regular) {
    regularIds.push_back(item.id);
  }
  EXPECT_EQ(regularIds, (std::vector<UnlockId>{UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_3}));
  EXPECT_EQ(Shop().regularTotal, 2);
  EXPECT_EQ(Cell(UnlockId::REG_3).transform().Parent(), &Shop().epicContainer->transform());
  EXPECT_TRUE(Cell(UnlockId::REG_3).OwnButton()->interactable);
  EXPECT_EQ(Cell(UnlockId::EP_2).transform().Parent(), &Shop().regularContainer->transform());
  EXPECT_FALSE(Cell(UnlockId::EP_2).OwnButton()->interactable);
}

TEST_F(ShopeTest, OpeningRunsTheRegularTabListeners) {
  int clicks = 0;
  // Opening fires the regular tab button's own click event, so outside listeners on that button
  // run as well, once per opening.
  Shop().btnRegular->onClick.AddListener([&] { ++clicks; });
  Shop().OpenCharacterShop();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ShopeTest, TappingALockedEpicCellPreviewsItWithoutEquipping) {
  Shop().OpenCharacterShop();
  // Hidden first, so that finding it shown afterwards proves the tap turned it on.
  Shop().tabEpic->btnContainer->SetActive(false);
  Cell(UnlockId::EP_1).OwnButton()->Invoke();
  EXPECT_EQ(ShownOn(Shop().characterDisplay), (std::vector<std::string>{"CharacterStand_EP_1"}));
  EXPECT_TRUE(Shop().tabEpic->btnContainer->ActiveSelf());
  // Preview and equipment are separate: selected points at the tapped cell, while
  // selectedCharacter keeps the owned item.
  EXPECT_EQ(Shop().selectedCharacter, UnlockId::REG_1);
  EXPECT_EQ(Shop().selected, &Cell(UnlockId::EP_1));
  EXPECT_TRUE(Shown(Cell(UnlockId::EP_1).selected));
}

TEST_F(ShopeTest, TappingAnUnlockedCellEquipsItAndClosingHandsItOver) {
  // A locked regular cell cannot be tapped, so REG_3 has to be owned before the shop opens and
  // sets up its cells.
  Manager().SetWeaponAsUnlocked(UnlockId::REG_3, 1.0f);
  Shop().OpenWeaponShope();
  Cell(UnlockId::REG_1).OwnButton()->Invoke();
  Cell(UnlockId::REG_3).OwnButton()->Invoke();
  EXPECT_FALSE(Shown(Cell(UnlockId::REG_1).selected));
  EXPECT_TRUE(Shown(Cell(UnlockId::REG_3).selected));
  EXPECT_EQ(Shop().selectedWeapon, UnlockId::REG_3);
  // A tap changes only the shop's choice. The player's model keeps its old weapon until the shop
  // is switched off.
  EXPECT_EQ(PlayerWeapons(), (std::vector<std::string>{"Weapon_REG_1"}));

  Shop().gameObject().SetActive(false);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_WEAPON), "REG_3");
  EXPECT_EQ(PlayerWeapons(), (std::vector<std::string>{"Weapon_REG_3"}));
}

TEST_F(ShopeTest, ClosingWithoutATapHandsOverWhatWasReadAtOpening) {
  // Selected in the manager but not yet stored: only the shop's handover stores it.
  Manager().selectedCharacter = UnlockId::REG_2;
  // The weapon is changed too, although the character group is opened, because closing hands over
  // both selections and not just the group on show.
  Manager().selectedWeapon = UnlockId::EP_2;
  Shop().OpenCharacterShop();
  Shop().gameObject().SetActive(false);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR), "REG_2");
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_WEAPON), "EP_2");
  EXPECT_EQ(PlayerCharacter(), "Char_REG_2");
}

TEST_F(ShopeTest, HidingBeforeAnyOpeningKeepsTheStoredSelection) {
  StoredSelection::Write(StringManager::PF_SELECTED_CHAR, UnlockId::EP_2);
  // Shown without an Open call, the shop has read no selection. If closing still handed one over,
  // it would overwrite the stored EP_2.
  Shop().gameObject().SetActive(true);
  Shop().gameObject().SetActive(false);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR), "EP_2");
}

TEST_F(ShopeTest, CoinLabelFollowsTheBalanceOnlyWhileShown) {
  Shop().OpenWeaponShope();
  PlayerData::AddCoins(40);
  EXPECT_EQ(Shop().coins->text, "40");
  Shop().gameObject().SetActive(false);
  PlayerData::AddCoins(2);
  EXPECT_EQ(Shop().coins->text, "40");
  // Showing the shop again must refresh the label by itself: the 2 coins came while it was hidden,
  // so 40 becomes 42 with no further change of balance.
  Shop().gameObject().SetActive(true);
  EXPECT_EQ(Shop().coins->text, "42");
}

TEST_F(ShopeTest, CellWithoutAPictureEntryHasNone) {
  // The pictures are in weaponIds order, so this removes the one for EP_2. Its cell must still be
  // built, with an empty path.
  Shop().weaponImages.pop_back();
  Shop().OpenWeaponShope();
  EXPECT_EQ(Cell(UnlockId::EP_2).unlocked->sprite, AssetPath{});
}

class RandomUnlockTest : public ShopeTest {
 protected:
  // A snapshot of the weapon amounts in catalogue order, for comparing before and after.
  std::vector<float> Amounts() const {
    std::vector<float> amounts;
    for (const GMCharacter& item : Manager().GetAllWeapons()) {
      amounts.push_back(item.UnlockedAmount);
    }
    return amounts;
  }
};

TEST_F(RandomUnlockTest, TooFewCoinsShowsTheToastAndChangesNothing) {
  PlayerData::AddCoins(249);
  Shop().OpenWeaponShope();
  EXPECT_FALSE(Regular().normalPurchase->interactable);
  const std::vector<float> before = Amounts();
  const std::string saved = Prefs::GetString(StringManager::PF_LOCAL_DATA);
  // Called directly because the button is disabled at 249 coins, one short of the price; this
  // exercises the operation's own check. The two seconds after it outlast the flicker, so a late
  // purchase would show.
  Shop().OnUnlockRandomButtonTap();
  Run(2.0f);
  EXPECT_EQ(device->Toasts(), (std::vector<std::string>{"Don't Have Enough Money."}));
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 249);
  EXPECT_EQ(Amounts(), before);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_LOCAL_DATA), saved);
  EXPECT_FALSE(Shop().selected);
}

TEST_F(RandomUnlockTest, ExactPriceBuysEquipsAndSurvivesARestart) {
  PlayerData::AddCoins(250);
  Shop().OpenWeaponShope();
  EXPECT_TRUE(Regular().normalPurchase->interactable);
  Shop().OnUnlockRandomButtonTap();
  Run(0.5f);
  // Mid-flicker nothing is bought yet.
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 250);
  // This brings the total to about 1.2 s, past the end of the flicker, which is where the purchase
  // happens.
  Run(0.7f);
  EXPECT_TRUE(device->Toasts().empty());
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 0);
  EXPECT_EQ(Shop().coins->text, "0");
  const UnlockId prize = Shop().selectedWeapon;
  // REG_1 is already owned, so the draw is between the other two regular weapons. Either is
  // accepted, which keeps the test independent of the random sequence.
  ASSERT_TRUE(prize == UnlockId::REG_2 || prize == UnlockId::REG_3) << ToString(prize);
  const ShopSelectable& cell = Cell(prize);
  EXPECT_EQ(Shop().selected, &cell);
  EXPECT_TRUE(cell.OwnButton()->interactable);
  EXPECT_TRUE(Shown(cell.unlocked));
  EXPECT_FALSE(Shown(cell.locked));
  // lockedItemId is an index into the shop's regular list, not into the catalogue or the cells.
  EXPECT_EQ(Shop().regular[static_cast<std::size_t>(Shop().lockedItemId)].UnlockedAmount, 1.0f);
  // The flicker moves the mark from cell to cell, so the count confirms that none but the prize
  // stays lit.
  int lit = 0;
  for (const Ref<ShopSelectable>& other : Shop().selectables) {
    lit += Shown(other->selected) ? 1 : 0;
  }
  EXPECT_EQ(lit, 1);
  EXPECT_FALSE(Regular().normalPurchase->interactable);

  Shop().gameObject().SetActive(false);
  EXPECT_EQ(PlayerWeapons(), (std::vector<std::string>{"Weapon_" + ToString(prize)}));

  // prize is a copy and outlives the restart, but cell refers to an object of the closed scene and
  // must not be used below. What follows can only come from the store.
  RestartApp();
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 0);
  EXPECT_EQ(Manager().selectedWeapon, prize);
  for (const GMCharacter& item : Manager().GetAllWeapons()) {
    const bool owned = item.id == UnlockId::REG_1 || item.id == prize;
    EXPECT_EQ(item.IsUnlocked(), owned) << ToString(item.id);
  }
  EXPECT_EQ(PlayerWeapons(), (std::vector<std::string>{"Weapon_" + ToString(prize)}));
}

TEST_F(RandomUnlockTest, TheOnlyLockedItemIsLitThroughoutAndIsThePrize) {
  Manager().SetWeaponAsUnlocked(UnlockId::REG_2, 1.0f);
  PlayerData::AddCoins(600);
  Shop().OpenWeaponShope();
  Shop().OnUnlockRandomButtonTap();
  // The check comes before the tick, so frame 0 covers the moment right after the tap. Eighteen
  // frames of 0.05 s make 0.9 s, still within the flicker.
  for (int frame = 0; frame < 18; ++frame) {
    EXPECT_TRUE(Shown(Cell(UnlockId::REG_3).selected)) << frame;
    EXPECT_FALSE(Shown(Cell(UnlockId::REG_2).selected)) << frame;
    world.Tick(0.05f);
  }
  Run(0.5f);
  EXPECT_EQ(Shop().selectedWeapon, UnlockId::REG_3);
  // 600 less one price of 250. The 350 left would pay for another, so lack of coins cannot explain
  // the disabled button below.
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 350);
  EXPECT_TRUE(Manager().GetAllWeapons()[2].IsUnlocked());
  // Every regular item is owned now: nothing more to draw, whatever the coins.
  EXPECT_FALSE(Regular().normalPurchase->interactable);
  Shop().OnUnlockRandomButtonTap();
  Run(1.5f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 350);
}

TEST_F(RandomUnlockTest, NothingLockedAfterTheFirstIsDeclinedOutright) {
  // The first regular item is never drawn, so a locked first item alone leaves no prize.
  Manager().GetAllWeapons()[0].UnlockedAmount = 0.0f;
  Manager().SetWeaponAsUnlocked(UnlockId::REG_2, 1.0f);
  Manager().SetWeaponAsUnlocked(UnlockId::REG_3, 1.0f);
  PlayerData::AddCoins(1000);
  Shop().OpenWeaponShope();
  // The count includes the first item although the draw skips it. A count above zero therefore
  // does not mean there is a prize, and the button stays disabled despite 1000 coins.
  EXPECT_EQ(TabLines(), (std::vector<std::string>{"TabRegular:1"}));
  EXPECT_FALSE(Regular().normalPurchase->interactable);
  EXPECT_THROW(Shop().GetLockedItemID(), NothingFound);
  // With no prize the tap must end quietly: the exception seen above does not escape, no coins go,
  // and no toast blames the balance.
  Shop().OnUnlockRandomButtonTap();
  Run(1.5f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 1000);
  EXPECT_TRUE(device->Toasts().empty());
}

TEST_F(RandomUnlockTest, TwoTapsForTheLastItemBuyItOnce) {
  Manager().SetWeaponAsUnlocked(UnlockId::REG_2, 1.0f);
  PlayerData::AddCoins(600);
  Shop().OpenWeaponShope();
  Shop().OnUnlockRandomButtonTap();
  world.Tick(0.05f);
  // The second tap comes one frame into the flicker, while the item is still locked. 600 coins
  // would cover two purchases, so a balance of 350 proves that one was made.
  Shop().OnUnlockRandomButtonTap();
  Run(2.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 350);
  EXPECT_TRUE(Manager().GetAllWeapons()[2].IsUnlocked());
}

TEST_F(RandomUnlockTest, HidingTheShopDuringTheFlickerBuysNothing) {
  PlayerData::AddCoins(300);
  Shop().OpenWeaponShope();
  Shop().OnUnlockRandomButtonTap();
  Run(0.5f);
  // Half a second in, the purchase is still pending. Hiding the shop has to cancel it, and the
  // further second would reveal one that was only delayed.
  Shop().gameObject().SetActive(false);
  Run(1.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 300);
  EXPECT_FALSE(Manager().GetAllWeapons()[1].IsUnlocked());
  EXPECT_FALSE(Manager().GetAllWeapons()[2].IsUnlocked());
}

TEST_F(ShopeTest, CoinRewardAddsAtOnceAndRefreshesTheRandomUnlock) {
  PlayerData::AddCoins(100);
  Shop().OpenWeaponShope();
  EXPECT_FALSE(Regular().normalPurchase->interactable);
  // 100 plus the reward of 150 is exactly the price, so the button must turn on without the shop
  // being reopened.
  Shop().OnWatchAdToGetMoneyHappen();
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 250);
  EXPECT_EQ(Shop().coins->text, "250");
  EXPECT_TRUE(Regular().normalPurchase->interactable);
}

TEST_F(ShopeTest, TwoAdTapsUnlockAnEpicItemAndTheFirstStoresNothing) {
  Shop().OpenCharacterShop();
  ShopSelectable& cell = Cell(UnlockId::EP_1);
  cell.OwnButton()->Invoke();
  const std::string saved = Prefs::GetString(StringManager::PF_LOCAL_DATA);

  // The first step lives in the cell alone: the label reads 1/2, while the catalogue amount stays
  // 0 and the saved data is unchanged.
  Shop().OnUnlockFromAdButtonTap();
  EXPECT_EQ(cell.adCount->text, "1/2");
  EXPECT_EQ(Manager().GetAllCharacters()[3].UnlockedAmount, 0.0f);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_LOCAL_DATA), saved);
  EXPECT_EQ(Shop().selectedCharacter, UnlockId::REG_1);

  // The second step completes the unlock, and it equips the item as well as marking it owned.
  Shop().OnUnlockFromAdButtonTap();
  EXPECT_FALSE(cell.adCounter->ActiveSelf());
  EXPECT_EQ(cell.unlocked->color, kWhite);
  EXPECT_TRUE(Manager().GetAllCharacters()[3].IsUnlocked());
  EXPECT_EQ(Shop().selectedCharacter, UnlockId::EP_1);

  Shop().gameObject().SetActive(false);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR), "EP_1");
  EXPECT_EQ(PlayerCharacter(), "Char_EP_1");
  RestartApp();
  EXPECT_TRUE(Manager().GetAllCharacters()[3].IsUnlocked());
}

TEST_F(ShopeTest, HalfAnAdStepIsGoneAtTheNextOpening) {
  Shop().OpenCharacterShop();
  Cell(UnlockId::EP_2).OwnButton()->Invoke();
  Shop().OnUnlockFromAdButtonTap();
  Shop().OpenCharacterShop();
  // The cell is looked up again because reopening replaced it. The new one starts at 0/2, since
  // the half step was kept nowhere else.
  EXPECT_EQ(Cell(UnlockId::EP_2).adCount->text, "0/2");
}

TEST_F(ShopeTest, AdUnlockWithNoCellTappedDoesNothing) {
  Shop().OpenCharacterShop();
  // Nothing has been tapped since opening, so there is no cell for the ad to count towards, and
  // the starting character must remain the only one owned.
  Shop().OnUnlockFromAdButtonTap();
  for (const GMCharacter& item : Manager().GetAllCharacters()) {
    EXPECT_EQ(item.IsUnlocked(), item.id == UnlockId::REG_1) << ToString(item.id);
  }
}

TEST_F(ShopeTest, SceneBoundButtonsReachTheShopOperations) {
  GameObject& object = world.CreateObject("RewardButton");
  Button& button = object.AddComponent<Button>();
  UiBinding open;
  open.target = Ref<Object>(&Shop());
  open.method = "OpenWeaponShope";
  UiBinding reward;
  reward.target = Ref<Object>(&Shop());
  reward.method = "OnWatchAdToGetMoneyHappen";
  // One press runs both bindings by method name: the shop is shown and the balance goes from 0 to
  // 150.
  button.onClick.bindings = {open, reward};
  button.Invoke();
  EXPECT_TRUE(Shop().gameObject().ActiveSelf());
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 150);
  // These methods are checked by registered name only and are not run here.
  for (const char* method : {"OpenCharacterShop", "OnUnlockRandomButtonTap",
                             "OnUnlockFromAdButtonTap", "ClearAllSelectables", "SetPlayerCoins"}) {
    EXPECT_TRUE(UiActions::Default().Contains("Shope", method)) << method;
  }
}

}  // namespace
}  // namespace bonk
