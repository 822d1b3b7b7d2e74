// Escape on the desktop, pressed through the input layer on the shipped scene: it closes the
// open panel as its close button would, and does nothing on a screen without a panel.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "GameScene.h"
#include "flow/GameManager.h"
#include "flow/StringManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "player/PlayerController.h"

namespace bonk::test {
namespace {

// The screens a player can see at once, in a fixed order, to compare before and after.
const std::vector<std::string_view> kScreens = {
    "/Canvas/HomeScreen", "/Canvas/GamePlay", "/Canvas/LevelWin", "/Canvas/LevelLose",
    "/Canvas/RateUs",     "/Canvas/Shope",    "/Canvas/Settings"};

class EscapeKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { level.RunFor(3.0f); }

  bool Shown(std::string_view path) {
    const GameObject* object = level.world().Find(path);
    return object && object->ActiveInHierarchy();
  }
  std::vector<std::string_view> ShownScreens() {
    std::vector<std::string_view> shown;
    for (std::string_view screen : kScreens) {
      if (Shown(screen)) {
        shown.push_back(screen);
      }
    }
    return shown;
  }
  void PressEscape() {
    level.input->Push(InputEvent::KeyDown(Key::Escape));
    level.Frames(1);
    level.input->Push(InputEvent::KeyUp(Key::Escape));
    level.Frames(2);
  }

  GameLevel level{3};
};

TEST_F(EscapeKeyTest, ClosesThePanelOpenedFromTheHomeScreenAndLeavesHomeShown) {
  struct Case {
    std::string_view opener;
    std::string_view panel;
  };
  for (const Case& c : {Case{"/Canvas/HomeScreen/Settings", "/Canvas/Settings"},
                        Case{"/Canvas/HomeScreen/Characters", "/Canvas/Shope"},
                        Case{"/Canvas/HomeScreen/Hammers", "/Canvas/Shope"}}) {
    ASSERT_TRUE(level.Tap(c.opener)) << c.opener;
    ASSERT_TRUE(Shown(c.panel)) << c.opener;
    PressEscape();
    EXPECT_FALSE(Shown(c.panel)) << c.opener;
    EXPECT_TRUE(Shown("/Canvas/HomeScreen")) << c.opener;
  }
}

TEST_F(EscapeKeyTest, ClosesTheRatePanelOverTheWinScreenButNotTheWinScreen) {
  level.StartPlay();
  level.Frames(2);
  // A player who has won seven levels sees the rate panel with the eighth win.
  Prefs::SetInt(StringManager::PF_LEVEL_DISPLAY, 7);
  GameManager::instance->LevelComplete();
  ASSERT_TRUE(Shown("/Canvas/RateUs"));
  ASSERT_TRUE(Shown("/Canvas/LevelWin"));
  PressEscape();
  EXPECT_FALSE(Shown("/Canvas/RateUs"));
  EXPECT_TRUE(Shown("/Canvas/LevelWin"));
  PressEscape();
  EXPECT_TRUE(Shown("/Canvas/LevelWin")) << "the win screen has no panel to close";
}

TEST_F(EscapeKeyTest, DoesNothingOnTheHomeScreenOrInPlay) {
  const std::vector<std::string_view> home = ShownScreens();
  ASSERT_EQ(home, std::vector<std::string_view>{"/Canvas/HomeScreen"});
  PressEscape();
  EXPECT_EQ(ShownScreens(), home);

  ASSERT_TRUE(level.Tap("/Canvas/HomeScreen/Play"));
  level.Frames(2);
  const std::vector<std::string_view> playing = ShownScreens();
  ASSERT_EQ(playing, std::vector<std::string_view>{"/Canvas/GamePlay"});
  PressEscape();
  EXPECT_EQ(ShownScreens(), playing);
  EXPECT_TRUE(level.player->move);
  EXPECT_TRUE(level.player->alive);
}

}  // namespace
}  // namespace bonk::test
