// The shipped scene's screens driven by taps on their buttons, as a player would: the loading
// bar gives way to the home screen, play starts the HUD, the shop and the settings open and
// close, and the win and lose screens lead on to the next attempt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScene.h"
#include "camera_hud/DirectionArrows.h"
#include "camera_hud/GamePlayScreen.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "screens/UiMananger.h"
#include "shop/ShopDisplay.h"
#include "shop/ShopSelectable.h"
#include "shop/Shope.h"

namespace bonk::test {
namespace {

// Runs a GameLevel frame by frame and reads back which screens are shown, what their labels say
// and what was saved. Each test has its own level on a fresh saved game and begins with
// PastTheLoadingBar, as the home screen is not up before that. Tests about later screens call
// StartPlay, LevelComplete, LevelFailed or DieWithPoints directly to get there without playing.
// Leaving an attempt loads a new scene, so these tests keep a Ref to the old GameManager and
// expect it to turn empty, then read the new one through GameManager::instance.
class ScreenFlowTest : public ::testing::Test {
 protected:
  bool Shown(std::string_view path) { return level.Shown(path); }
  std::string Text(std::string_view path) { return level.Text(path); }
  // The loading bar of the first start of a run, then the home screen.
  void PastTheLoadingBar() {
    // Checked before any time passes, to prove that the bar really was there and the home screen
    // waited for it.
    ASSERT_TRUE(Shown("/Canvas/Loading"));
    ASSERT_FALSE(Shown("/Canvas/HomeScreen"));
    level.RunFor(3.0f);
    ASSERT_FALSE(Shown("/Canvas/Loading"));
    ASSERT_TRUE(Shown("/Canvas/HomeScreen"));
  }

  GameLevel level{2};
};

TEST_F(ScreenFlowTest, PlayOnTheHomeScreenStartsTheLevelWithItsHud) {
  PastTheLoadingBar();
  EXPECT_EQ(Text("/Canvas/HomeScreen/Coins/Amount"), "0");
  ASSERT_TRUE(level.Tap("/Canvas/HomeScreen/Play"));
  level.Frames(2);
  EXPECT_FALSE(Shown("/Canvas/HomeScreen"));
  EXPECT_TRUE(Shown("/Canvas/GamePlay"));
  EXPECT_TRUE(level.player->move);
  EXPECT_FALSE(level.player->gameComplete);
  EXPECT_EQ(Text("/Canvas/GamePlay/CurrentLevel/Number"), "1");
  EXPECT_EQ(Text("/Canvas/GamePlay/NextLevel/Number"), "2");
  // Read from the spawner instead of written as a number, so changing the first level's enemy
  // count does not break the label and arrow checks.
  const int enemies = level.spawner->TotalAICount();
  EXPECT_EQ(Text("/Canvas/GamePlay/Remaining/Count"), std::to_string(enemies));
  // One arrow per enemy, kept by the HUD's arrows.
  const auto* arrows =
      level.world().Find("/Canvas/GamePlay/Arrows")->GetComponent<DirectionArrows>();
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(static_cast<int>(arrows->arrows.size()), enemies);
}

TEST_F(ScreenFlowTest, TheShopOpensOnEitherGroupShowsItsItemsAndClosesBackToHome) {
  PastTheLoadingBar();
  ASSERT_TRUE(level.Tap("/Canvas/HomeScreen/Characters"));
  ASSERT_TRUE(Shown("/Canvas/Shope"));
  const auto* shop = level.world().Find("/Canvas/Shope")->GetComponent<Shope>();
  EXPECT_EQ(shop->selectables.size(), 18u);
  EXPECT_TRUE(Shown("/Canvas/Shope/CharacterStand"));
  EXPECT_FALSE(Shown("/Canvas/Shope/WeaponStand"));
  EXPECT_TRUE(Shown("/Canvas/Shope/CharacterStand/char_reg_1")) << "the equipped character";
  EXPECT_EQ(Text("/Canvas/Shope/Top/Coins/Amount"), "0");

  // The epic tab swaps the grid and the purchase buttons.
  ASSERT_TRUE(level.Tap("/Canvas/Shope/BtnEpic"));
  EXPECT_TRUE(Shown("/Canvas/Shope/Epic"));
  EXPECT_FALSE(Shown("/Canvas/Shope/Regular"));
  EXPECT_TRUE(Shown("/Canvas/Shope/TabEpic"));
  EXPECT_FALSE(Shown("/Canvas/Shope/TabRegular"));
  ASSERT_TRUE(level.Tap("/Canvas/Shope/BtnRegular"));
  EXPECT_TRUE(Shown("/Canvas/Shope/Regular"));

  ASSERT_TRUE(level.Tap("/Canvas/Shope/Top/Close"));
  EXPECT_FALSE(Shown("/Canvas/Shope"));
  EXPECT_TRUE(Shown("/Canvas/HomeScreen"));
  // Opens the same shop screen a second time, now on the other group, so that anything left over
  // from the character visit would show.
  ASSERT_TRUE(level.Tap("/Canvas/HomeScreen/Hammers"));
  EXPECT_TRUE(Shown("/Canvas/Shope/WeaponStand/hammer_reg_1"));
  EXPECT_FALSE(Shown("/Canvas/Shope/CharacterStand"));
}

TEST_F(ScreenFlowTest, SettingsButtonsStepTheSoundLevel) {
  PastTheLoadingBar();
  ASSERT_TRUE(level.Tap("/Canvas/HomeScreen/Settings"));
  ASSERT_TRUE(Shown("/Canvas/Settings"));
  level.Frames(1);
  ASSERT_TRUE(level.Tap("/Canvas/Settings/Panel/Sound/Plus"));
  // The fallback of -1 is no possible result here, so a level that was not saved fails the check.
  // The 0.6 here and the 0.4 for music lie one step of 0.1 either side of 0.5; the tolerance
  // absorbs float rounding.
  EXPECT_NEAR(Prefs::GetFloat(StringManager::PF_SOUND_LEVEL, -1.0f), 0.6f, 1e-4f);
  ASSERT_TRUE(level.Tap("/Canvas/Settings/Panel/Music/Minus"));
  EXPECT_NEAR(Prefs::GetFloat(StringManager::PF_MUSIC_LEVEL, -1.0f), 0.4f, 1e-4f);
  ASSERT_TRUE(level.Tap("/Canvas/Settings/Panel/Close"));
  EXPECT_FALSE(Shown("/Canvas/Settings"));
}

TEST_F(ScreenFlowTest, ContinuingAfterAWinPaysAndLoadsTheNextLevel) {
  PastTheLoadingBar();
  level.StartPlay();
  level.Frames(2);
  GameManager::instance->LevelComplete();
  ASSERT_TRUE(Shown("/Canvas/LevelWin"));
  EXPECT_EQ(Text("/Canvas/LevelWin/Pay/Amount"), "200");
  // The saved level is counted from zero and moves on as soon as the level is won, before Continue
  // is tapped. GetLevel counts from one, so the same value reads as 2 after the reload.
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY), 1);
  ASSERT_TRUE(level.Tap("/Canvas/LevelWin/Continue"));
  // Has to be taken before the frames that replace the scene; afterwards instance would already
  // refer to the new manager and prove nothing.
  const Ref<GameManager> before = GameManager::instance;
  level.RunFor(4.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 200);
  // A new scene: the second level, straight on the home screen.
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->GetLevel(), 2);
  EXPECT_TRUE(Shown("/Canvas/HomeScreen"));
}

TEST_F(ScreenFlowTest, TheLoseScreenGivesUpByItselfAndTheLevelIsPlayedAgain) {
  PastTheLoadingBar();
  level.StartPlay();
  level.Frames(2);
  GameManager::instance->LevelFailed();
  ASSERT_TRUE(Shown("/Canvas/LevelLose"));
  EXPECT_TRUE(Shown("/Canvas/LevelLose/Revive"));
  level.RunFor(4.5f);
  EXPECT_EQ(Text("/Canvas/LevelLose/Countdown/Seconds"), "5");
  const Ref<GameManager> before = GameManager::instance;
  // No button is tapped: 4.5 + 6 = 10.5 seconds after the loss the screen has given up by itself.
  // The level stays 1, since a loss does not advance it.
  level.RunFor(6.0f);
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->GetLevel(), 1);
  EXPECT_TRUE(Shown("/Canvas/HomeScreen"));
}

TEST_F(ScreenFlowTest, ContinueWith430CoinsCountsTo630CreditsOnceAndIgnoresASecondTap) {
  PastTheLoadingBar();
  // Added before play starts, so the win screen has to begin from a balance other than zero.
  PlayerData::AddCoins(430);
  level.StartPlay();
  level.Frames(2);
  GameManager::instance->LevelComplete();
  ASSERT_TRUE(Shown("/Canvas/LevelWin"));
  EXPECT_EQ(Text("/Canvas/LevelWin/Coins/Amount"), "430");
  ASSERT_TRUE(level.Tap("/Canvas/LevelWin/Continue"));
  const Ref<GameManager> before = GameManager::instance;
  // The label counts 450, 470 ... 630 after a one-second pause; a second tap changes nothing.
  std::vector<std::string> shown;
  // Ends when the old manager is gone, that is, when the next scene has loaded; 150 frames is a
  // cap so that a stuck screen cannot hang the test.
  for (int frame = 0; frame < 150 && before; ++frame) {
    // At 60 frames a second frame 70 is about 1.2 seconds in, past the pause and while the label
    // is counting. That is when a second tap could restart the count or pay again.
    if (frame == 70) {
      level.Tap("/Canvas/LevelWin/Continue");
    }
    level.Frames(1);
    // The frame just run may have replaced the scene, and the label must not be read from the new
    // one.
    if (!before) {
      break;
    }
    const std::string text = Text("/Canvas/LevelWin/Coins/Amount");
    // Stores a text only when it differs from the last, so 430, 430, 450 becomes 430, 450 and the
    // result does not depend on how many frames a value stays up.
    if (shown.empty() || shown.back() != text) {
      shown.push_back(text);
    }
  }
  // The win adds 200 in steps of 20: ten steps and the starting value make eleven entries.
  const std::vector<std::string> expected = {"430", "450", "470", "490", "510", "530",
                                             "550", "570", "590", "610", "630"};
  EXPECT_EQ(shown, expected);
  level.RunFor(2.0f);
  EXPECT_FALSE(before);
  // Paying twice would give 830. The saved value is checked as well, so the balance in use and the
  // stored one must agree.
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 630);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), 630);
}

TEST_F(ScreenFlowTest, OneRevivalPerAttemptAndTheSecondLossCanOnlyGiveUp) {
  PastTheLoadingBar();
  level.StartPlay();
  level.Frames(2);
  level.player->DieWithPoints();
  // The lose screen follows the death after a delay, unlike after LevelFailed, where it is shown
  // at once.
  level.RunFor(2.5f);
  ASSERT_TRUE(Shown("/Canvas/LevelLose"));
  ASSERT_TRUE(level.Tap("/Canvas/LevelLose/Revive"));
  level.Frames(2);
  EXPECT_FALSE(Shown("/Canvas/LevelLose"));
  EXPECT_TRUE(level.player->alive);
  EXPECT_EQ(level.player->points, 0);

  level.RunFor(1.0f);
  level.player->DieWithPoints();
  level.RunFor(2.5f);
  ASSERT_TRUE(Shown("/Canvas/LevelLose"));
  // The result of Tap is ignored on purpose, because the test does not care whether the button is
  // still there. What counts is that the player stays dead two frames later.
  level.Tap("/Canvas/LevelLose/Revive");
  level.Frames(2);
  EXPECT_FALSE(level.player->alive);
  const Ref<GameManager> before = GameManager::instance;
  // Longer than the 10.5 seconds in which an untouched lose screen gives up, so the attempt must
  // have ended and the same level loaded again.
  level.RunFor(11.0f);
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->GetLevel(), 1);
}

TEST_F(ScreenFlowTest, ATapOnAControlDuringPlayIsNotASwing) {
  PastTheLoadingBar();
  level.StartPlay();
  level.Frames(2);
  // A button on the HUD, as a pause control would be.
  GameObject& control =
      level.world().CreateObject("Control", &level.world().Find("/Canvas/GamePlay")->transform());
  control.AddComponent<RectTransform>().sizeDelta = {300.0f, 300.0f};
  control.AddComponent<Image>();
  control.AddComponent<Button>();
  level.Frames(1);
  ASSERT_TRUE(level.Tap("/Canvas/GamePlay/Control"));
  level.Frames(1);
  // A swing clears move, so a value still true means the tap went to the button alone.
  EXPECT_TRUE(level.player->move);
  // The same tap beside the control swings the hammer.
  control.SetActive(false);
  // Aimed at the next frame, since the current one has already run. With the control switched off
  // the tap reaches the game, which shows that the earlier result came from the button and not
  // from taps being ignored.
  level.input->TapAt(level.world().FrameCount() + 1, {540.0f, 300.0f});
  level.Frames(3);
  EXPECT_FALSE(level.player->move);
}

}  // namespace
}  // namespace bonk::test
