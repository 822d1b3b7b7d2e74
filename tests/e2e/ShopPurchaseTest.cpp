// Buying in the shipped scene's shop with taps only: two ad rewards pay for a random unlock,
// the prize is equipped when the shop closes, and all of it is still there after a restart.
#include <gtest/gtest.h>

#include <string>

#include "GameScene.h"
#include "flow/GMCharacter.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "flow/UnlockId.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "shop/Shope.h"

namespace bonk::test {
namespace {

class ShopPurchaseTest : public ::testing::Test {
 protected:
  bool Shown(std::string_view path) { return level.Shown(path); }
  std::string Text(std::string_view path) { return level.Text(path); }
  Shope& Shop() { return *level.world().Find("/Canvas/Shope")->GetComponent<Shope>(); }
  bool Owned(UnlockId id) {
    std::vector<GMCharacter> characters = GameManager::instance->unlockCharacter;
    for (const GMCharacter& item : PlayerData::GetCharactersFromLocal(characters, false)) {
      if (item.id == id) {
        return item.IsUnlocked();
      }
    }
    return false;
  }
  void PastTheLoadingBar() {
    level.RunFor(3.0f);
    ASSERT_TRUE(Shown("/Canvas/HomeScreen"));
  }

  GameLevel level{5};
};

TEST_F(ShopPurchaseTest, TwoAdRewardsBuyARandomCharacterThatIsEquippedAndSurvivesARestart) {
  PastTheLoadingBar();
  ASSERT_EQ(PlayerData::GetPlayerCoins(), 0);
  ASSERT_TRUE(level.Tap("/Canvas/HomeScreen/Characters"));
  ASSERT_TRUE(Shown("/Canvas/Shope/TabRegular"));

  // With nothing to spend the random unlock refuses and takes nothing.
  ASSERT_TRUE(level.Tap("/Canvas/Shope/TabRegular/Buttons/NormalPurchase"));
  level.RunFor(1.5f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 0);
  EXPECT_EQ(Shop().selectedCharacter, UnlockId::REG_1);

  ASSERT_TRUE(level.Tap("/Canvas/Shope/TabRegular/Buttons/WatchAd"));
  ASSERT_TRUE(level.Tap("/Canvas/Shope/TabRegular/Buttons/WatchAd"));
  ASSERT_EQ(PlayerData::GetPlayerCoins(), 2 * StringManager::SHOP_AD_REWARD);
  EXPECT_EQ(Text("/Canvas/Shope/Top/Coins/Amount"), "300");

  // The flicker over the cells lasts a second, then the prize is bought and selected.
  ASSERT_TRUE(level.Tap("/Canvas/Shope/TabRegular/Buttons/NormalPurchase"));
  level.RunFor(1.5f);
  const int left = 2 * StringManager::SHOP_AD_REWARD - StringManager::REGULAR_PRICE;
  EXPECT_EQ(PlayerData::GetPlayerCoins(), left);
  EXPECT_EQ(Text("/Canvas/Shope/Top/Coins/Amount"), std::to_string(left));
  const UnlockId prize = Shop().selectedCharacter;
  ASSERT_NE(prize, UnlockId::REG_1) << "the first character is owned from the start";
  EXPECT_TRUE(ToString(prize).starts_with("REG_")) << "the random unlock sells regular items";
  EXPECT_TRUE(Owned(prize));
  EXPECT_TRUE(Shown("/Canvas/Shope/CharacterStand/char_reg_" + ToString(prize).substr(4)))
      << "the stand shows the prize";

  // Closing the shop equips what it shows.
  ASSERT_TRUE(level.Tap("/Canvas/Shope/Top/Close"));
  EXPECT_TRUE(Shown("/Canvas/HomeScreen"));
  EXPECT_EQ(GameManager::instance->selectedCharacter, prize);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR), ToString(prize));

  level.Restart();
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->selectedCharacter, prize);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), left);
  EXPECT_TRUE(Owned(prize));
  PastTheLoadingBar();
  EXPECT_EQ(Text("/Canvas/HomeScreen/Coins/Amount"), std::to_string(left));
}

}  // namespace
}  // namespace bonk::test
