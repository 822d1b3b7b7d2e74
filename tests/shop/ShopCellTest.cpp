// A shop cell's looks by tier and unlock state, its selection frame, and the purchase tab's
// buttons by count and coins.
#include <gtest/gtest.h>

#include <string>

#include "ShopScene.h"
#include "common/TempDir.h"
#include "flow/PlayerData.h"
#include "platform/prefs/Prefs.h"

namespace bonk {
namespace {

// Checks a single shop cell and a purchase tab, both built in code and without the rest of the
// shop. Cell tests pass SetData an item that varies in tier and unlocked amount, then read the
// images' active flags, the tint and the counter text. Tab tests put coins into the static
// PlayerData, call OpenButtons with the number of items left to draw and read whether the two
// buttons can be tapped. PlayerData outlives a test, so the tab's fixture resets it at both ends.
class ShopCellTest : public ::testing::Test {
 protected:
  GMCharacter Item(float amount, int regular) const {
    // A positive `regular` also picks a regular id, so the id and the tier agree. An amount of 1
    // is fully unlocked.
    GMCharacter item;
    item.id = regular > 0 ? UnlockId::REG_4 : UnlockId::EP_4;
    item.UnlockedAmount = amount;
    item.regular = regular;
    return item;
  }
  bool Shown(const Ref<Image>& image) const { return image->gameObject().ActiveSelf(); }
  bool BadgeShown() const { return cell.adCounter->ActiveSelf(); }

  World world;
  // Built by its initialiser, so it must stay below the world that owns it.
  ShopSelectable& cell = test::MakeCell(world, "Cell", nullptr);
  const Color lockedColor = cell.lockedColor;
};

TEST_F(ShopCellTest, TierLookGivesThePicturesTheirSprites) {
  Material mat;
  mat.name = "epic";
  cell.SetData(Item(0.0f, 0), AssetPath{"sprites/bg.png"}, mat, AssetPath{"sprites/pic.png"});
  EXPECT_EQ(cell.background->sprite, AssetPath{"sprites/bg.png"});
  EXPECT_EQ(cell.unlocked->sprite, AssetPath{"sprites/pic.png"});
  // Both images get the same picture, and the material is looked for on the locked one.
  EXPECT_EQ(cell.locked->sprite, AssetPath{"sprites/pic.png"});
  EXPECT_EQ(cell.locked->material.name, "epic");
}

// What an epic cell shows for an amount. The count "template" is the text the cell was built with,
// so it means SetData left the counter alone.
struct EpicLook {
  float amount;
  bool badge;
  std::string count;
  bool white;
};

class EpicCellTest : public ShopCellTest, public ::testing::WithParamInterface<EpicLook> {};

TEST_P(EpicCellTest, CounterAndTintFollowTheAdSteps) {
  const EpicLook look = GetParam();
  cell.SetData(Item(look.amount, 0));
  // The unlocked picture shows even on a locked epic cell, where the tint tells the state. For 0.5
  // the badge reads "1/2", one of two ads, and the locked picture is active as well.
  EXPECT_TRUE(Shown(cell.unlocked));
  EXPECT_EQ(BadgeShown(), look.badge);
  EXPECT_EQ(cell.adCount->text, look.count);
  EXPECT_EQ(cell.unlocked->color, look.white ? kWhite : lockedColor);
  EXPECT_EQ(Shown(cell.locked), look.amount < 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, EpicCellTest,
                         ::testing::Values(EpicLook{0.0f, true, "0/2", false},
                                           EpicLook{0.5f, true, "1/2", false},
                                           EpicLook{1.0f, false, "template", true},
                                           // Owned, but not exactly at one: still tinted.
                                           EpicLook{1.5f, false, "template", false}),
                         [](const ::testing::TestParamInfo<EpicLook>& info) {
                           // Test names may not hold a decimal point, and names must differ. Times
                           // ten, 0.5 becomes Amount5 and 1.5 becomes Amount15; cut to whole
                           // numbers without it, 1.0 and 1.5 would both be Amount1.
                           return "Amount" +
                                  std::to_string(static_cast<int>(info.param.amount * 10));
                         });

TEST_F(ShopCellTest, LockedRegularCellKeepsItsTemplateLook) {
  // A colour set beforehand, so that any tint applied by SetData would show as a change.
  cell.unlocked->color = kBlue;
  cell.SetData(Item(0.5f, 1));
  EXPECT_TRUE(Shown(cell.locked));
  EXPECT_FALSE(Shown(cell.unlocked));
  EXPECT_FALSE(BadgeShown());
  EXPECT_EQ(cell.adCount->text, "template");
  EXPECT_EQ(cell.unlocked->color, kBlue);
}

TEST_F(ShopCellTest, UnlockedRegularCellShowsThePictureWithoutBadgeOrTint) {
  cell.unlocked->color = kBlue;
  cell.SetData(Item(1.0f, 1));
  EXPECT_FALSE(Shown(cell.locked));
  EXPECT_TRUE(Shown(cell.unlocked));
  EXPECT_FALSE(BadgeShown());
  EXPECT_EQ(cell.unlocked->color, kBlue);
}

TEST_F(ShopCellTest, SelectionFrameAndTintByUnlockState) {
  // A locked epic item: selecting lifts the tint and deselecting has to bring it back.
  cell.SetData(Item(0.0f, 0));
  cell.Selected();
  EXPECT_TRUE(Shown(cell.selected));
  EXPECT_EQ(cell.unlocked->color, kWhite);
  cell.Deselect();
  EXPECT_FALSE(Shown(cell.selected));
  EXPECT_EQ(cell.unlocked->color, lockedColor);

  // Once the item is unlocked, deselecting leaves the picture white, so Deselect goes by the item
  // last given to SetData.
  cell.SetData(Item(1.0f, 0));
  cell.Selected();
  cell.Deselect();
  EXPECT_EQ(cell.unlocked->color, kWhite);
}

class TabTest : public ::testing::Test {
 protected:
  TabTest() {
    Prefs::Open(dir.Path() / "prefs.sqlite");
    PlayerData::ResetStaticState();
  }
  ~TabTest() override {
    world.DestroyAllObjects();
    PlayerData::ResetStaticState();
    Prefs::Close();
  }

  test::TempDir dir;
  test::LogCapture log;
  World world;
  // Initialisers run before the constructor's body, so the tab is built before the store is open.
  // It is created inactive and needs nothing but the world declared above it.
  Tab& tab = MakeTab();

 private:
  Tab& MakeTab() {
    World::Batch batch(world);
    GameObject& object = world.CreateObject("TabRegular");
    // Inactive from the start, so a test decides when the tab is enabled, after its references are
    // set.
    object.SetActive(false);
    Tab& made = object.AddComponent<Tab>();
    made.btnContainer = world.CreateObject("Buttons", &object.transform());
    made.normalPurchase = world.CreateObject("Normal", &object.transform()).AddComponent<Button>();
    made.watchAdButton = world.CreateObject("Ad", &object.transform()).AddComponent<Button>();
    batch.Commit();
    return made;
  }
};

TEST_F(TabTest, EnableHidesTheGroup) {
  // Shown first, so that finding it hidden afterwards proves the enabling did it.
  tab.btnContainer->SetActive(true);
  tab.gameObject().SetActive(true);
  EXPECT_FALSE(tab.btnContainer->ActiveSelf());
}

TEST_F(TabTest, NothingToDrawMakesBothButtonsUntappableAndLogsTheCount) {
  // Far more than a draw costs, so the purchase button is blocked by the count of 0 and not by the
  // coins.
  PlayerData::AddCoins(1000);
  tab.OpenButtons(0);
  EXPECT_FALSE(tab.normalPurchase->interactable);
  EXPECT_FALSE(tab.watchAdButton->interactable);
  EXPECT_TRUE(tab.btnContainer->ActiveSelf());
  EXPECT_EQ(log.Lines(LogLevel::Info), (std::vector<std::string>{"TabRegular:0"}));

  // A negative count leaves the state alone.
  tab.OpenButtons(-1);
  EXPECT_FALSE(tab.normalPurchase->interactable);
}

TEST_F(TabTest, RandomUnlockNeedsTheFullPrice) {
  // One coin below the price of 250. The ad button does not depend on coins and stays tappable.
  PlayerData::AddCoins(249);
  tab.OpenButtons(3);
  EXPECT_FALSE(tab.normalPurchase->interactable);
  EXPECT_TRUE(tab.watchAdButton->interactable);
  EXPECT_EQ(log.Lines(LogLevel::Info).back(), "TabRegular:3");

  PlayerData::AddCoins(1);
  // Takes no count: it judges the new total of 249 + 1 = 250 against the 3 items given to
  // OpenButtons.
  tab.RefreshButton();
  EXPECT_TRUE(tab.normalPurchase->interactable);
}

}  // namespace
}  // namespace bonk
