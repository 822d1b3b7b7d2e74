// The game manager over whole level attempts: dressing the player, the floors, the win and its
// level numbers, start of play, the reload for the next level, the enemies' characters and
// saving the catalogues when the scene goes away.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "GameManagerTestScene.h"
#include "camera_hud/GamePlayScreen.h"
#include "flow/LocalCharWeapon.h"
#include "flow/StringManager.h"
#include "platform/core/Log.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CapsuleCollider.h"

namespace bonk {
namespace {

using test::GameSceneTest;

constexpr float kFrame = 1.0f / 60.0f;

// Reads the number straight from the preference store, so an expectation built on it checks what
// was persisted and not a value the manager holds in memory.
int Stored(std::string_view key) {
  return Prefs::GetInt(key, StringManager::PF_INT_DEFAULT);
}

class GameManagerTest : public GameSceneTest {};

TEST_F(GameManagerTest, FirstStartWearsReg1HoldingTheReg1Weapon) {
  Load();
  GameObject* model = PlayerModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name(), "Char_REG_1");
  EXPECT_EQ(ShownWeapons(*model), std::vector<std::string>{"Weapon_REG_1"});
  EXPECT_EQ(Manager().selectedCharacter, UnlockId::REG_1);
  EXPECT_EQ(Manager().selectedWeapon, UnlockId::REG_1);
  EXPECT_EQ(GameManager::instance.Get(), &Manager());
  EXPECT_TRUE(device->IsScreenKeptAwake());
}

TEST_F(GameManagerTest, TheModelSitsAtThePlayerWithItsOwnTurnAndSize) {
  Load();
  GameObject& model = *PlayerModel();
  AnimationManager& manager = *model.GetComponent<AnimationManager>();
  // The template is built at (4, 5, 6), turned by 180 degrees and scaled by 1.5. Under the player
  // the position has to become zero while the turn and the scale carry over, so taking over the
  // whole local pose, or resetting all of it, fails one of these three checks.
  EXPECT_EQ(glm::length(model.transform().LocalPosition()), 0.0f);
  EXPECT_NEAR(Angle(model.transform().LocalRotation(), Euler(0.0f, 180.0f, 0.0f)), 0.0f, 0.01f);
  EXPECT_NEAR(model.transform().LocalScale().x, 1.5f, 1e-5f);
  // The player drives the new model, and a dying player hides the hand that holds the weapon.
  EXPECT_EQ(scene.controller->anim.Get(), &manager);
  // PlayerDeath keeps its own reference into the model, so it has to be set again together with
  // the controller's whenever the model changes.
  EXPECT_EQ(scene.death->hammer.Get(), &manager.display->gameObject());
  // The template itself stays where it was.
  EXPECT_EQ(scene.characterTemplates[0]->transform().Parent()->gameObject().Name(),
            "character_REG_1");
}

struct SelectionCase {
  const char* storedCharacter;  // null: nothing stored
  const char* storedWeapon;
  const char* wornModel;
  const char* heldWeapon;
};

class StoredSelectionCaseTest : public GameSceneTest,
                                public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(StoredSelectionCaseTest, ThePlayerWearsTheStoredSelection) {
  const SelectionCase& c = GetParam();
  // A null leaves the key absent, which is a different case from storing a text that names no
  // item.
  if (c.storedCharacter) {
    Prefs::SetString(StringManager::PF_SELECTED_CHAR, c.storedCharacter);
  }
  if (c.storedWeapon) {
    Prefs::SetString(StringManager::PF_SELECTED_WEAPON, c.storedWeapon);
  }
  Load();
  GameObject* model = PlayerModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name(), c.wornModel);
  // Comparing the whole list, not just looking for the name, also catches a second weapon left
  // visible in the hand.
  EXPECT_EQ(ShownWeapons(*model), std::vector<std::string>{c.heldWeapon});
}

INSTANTIATE_TEST_SUITE_P(Selections, StoredSelectionCaseTest,
                         ::testing::Values(
                             // Names are matched ignoring letter case.
                             SelectionCase{"ep_2", "Reg_3", "Char_EP_2", "Weapon_REG_3"},
                             SelectionCase{"EP_1", nullptr, "Char_EP_1", "Weapon_REG_1"},
                             // A character this scene does not have: the first of the catalogue.
                             SelectionCase{"REG_9", "EP_2", "Char_REG_1", "Weapon_EP_2"},
                             // A damaged selection: set aside, and the default is worn.
                             SelectionCase{"not an item", "REG_2", "Char_REG_1", "Weapon_REG_2"}));

TEST_F(GameManagerTest, ADamagedSelectionIsKeptAsideForRecovery) {
  Prefs::SetString(StringManager::PF_SELECTED_CHAR, "not an item");
  Load();
  // The backup key is written out as plain text, so a change to how it is formed shows up here.
  // With the original key gone, a later load finds nothing stored and does not meet the same
  // damaged text again.
  EXPECT_EQ(Prefs::GetString("selectedCharacter_damaged", ""), "not an item");
  EXPECT_FALSE(Prefs::HasKey(StringManager::PF_SELECTED_CHAR));
}

TEST_F(GameManagerTest, ExactlyOneFloorIsShownAndEachGetsItsTurn) {
  std::set<std::string> seen;
  // Seeding before each load makes the floor draw repeatable, and 40 different seeds give all
  // three floors a chance to come up. Each load runs Build again, so scene.floors has to be read
  // anew inside the loop.
  for (int seed = 0; seed < 40; ++seed) {
    Random::InitState(static_cast<std::uint64_t>(seed));
    world.LoadSceneNow(0);
    int shown = 0;
    for (const Ref<GameObject>& floor : scene.floors) {
      if (floor->ActiveSelf()) {
        ++shown;
        seen.insert(floor->Name());
      }
    }
    ASSERT_EQ(shown, 1) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GameManagerTest, WithoutFloorsNothingIsShownAndNothingFails) {
  // Build reads the fixture's settings while the scene loads, so floorCount has to change before
  // Load; a later change would have no effect on this scene.
  floorCount = 0;
  EXPECT_NO_THROW(Load());
}

TEST_F(GameManagerTest, AnEmptyFloorEntryIsSkipped) {
  emptyFloorIndex = 1;
  int noneShown = 0;
  for (int seed = 0; seed < 40; ++seed) {
    Random::InitState(static_cast<std::uint64_t>(seed));
    world.LoadSceneNow(0);
    // Entry 1 is an empty reference and must not be dereferenced, so only 0 and 2 are asked. Each
    // bool counts as 0 or 1, and the sum is the number of floors shown.
    const int shown = scene.floors[0]->ActiveSelf() + scene.floors[2]->ActiveSelf();
    ASSERT_LE(shown, 1) << "seed " << seed;
    noneShown += shown == 0;
  }
  // The draw fell on the empty entry now and then; those loads show no floor at all.
  EXPECT_GT(noneShown, 0);
  EXPECT_LT(noneShown, 40);
}

// levelDisplay is the stored number before the win and counts from zero: 7 stands for seven wins
// so far, which makes the win under test the eighth.
struct LevelWinCase {
  int levelDisplay;
  bool ratePanel;
};

class LevelCompleteCaseTest : public GameSceneTest,
                              public ::testing::WithParamInterface<LevelWinCase> {};

// Traced with a stored 7: the win writes 8, the rate panel opens on top of the win screen, and
// GetLevel, which is one more than the stored number, gives 9. With 8 stored the panel stays shut,
// so it does not open again on the following win.
TEST_P(LevelCompleteCaseTest, TheRatePanelOpensAfterThe8thAnd16thWinOnly) {
  Prefs::SetInt(StringManager::PF_LEVEL_DISPLAY, GetParam().levelDisplay);
  // "levelLoad" advances on its own count, not from "levelDisplay".
  Prefs::SetInt(StringManager::PF_LEVEL_LOAD, 30);
  Load();
  Manager().LevelComplete();
  EXPECT_EQ(Screens().rateUs->gameObject().ActiveSelf(), GetParam().ratePanel);
  EXPECT_EQ(Stored(StringManager::PF_LEVEL_DISPLAY), GetParam().levelDisplay + 1);
  EXPECT_EQ(Stored(StringManager::PF_LEVEL_LOAD), 31);
  EXPECT_TRUE(Screens().levelComplete->gameObject().ActiveSelf());
  // The level shown to the user is the next one from now on.
  EXPECT_EQ(Manager().GetLevel(), GetParam().levelDisplay + 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteCaseTest,
                         ::testing::Values(LevelWinCase{0, false}, LevelWinCase{6, false},
                                           LevelWinCase{7, true}, LevelWinCase{8, false},
                                           LevelWinCase{15, true}, LevelWinCase{16, false}));

TEST_F(GameManagerTest, TheAdvancedLevelNumbersOutliveTheApp) {
  Load();
  Manager().LevelComplete();
  // Closing the store and opening the same file again means the numbers below are read from disk.
  // A level number that was only changed in memory would come back as the default.
  Prefs::Close();
  Prefs::Open(dir.Path() / "prefs.sqlite");
  EXPECT_EQ(Stored(StringManager::PF_LEVEL_DISPLAY), 1);
  EXPECT_EQ(Stored(StringManager::PF_LEVEL_LOAD), 1);
}

TEST_F(GameManagerTest, AWinShowsTheNewGoalWithItsProgressBeforeTheWin) {
  Load();
  Manager().LevelComplete();
  const LevelWin& win = *Screens().levelComplete;
  const std::string record = Prefs::GetString(StringManager::PF_UNLOCK_IN_PROGRESS, "");
  // The record names the goal the screen shows, in the catalogue of the kind it was given.
  EXPECT_EQ(record, std::string(win.isWeapon ? "w," : "c,") + ToString(win.data.id) + ",0.25");
  EXPECT_EQ(win.data.UnlockedAmount, 0.0f);
  EXPECT_TRUE(win.characterFill->ActiveSelf());
}

TEST_F(GameManagerTest, AGoalInProgressContinuesWithItsOwnKind) {
  // EP_2 exists in both catalogues, so the id alone does not settle the goal; the leading "w" has
  // to. From 0.5 the first win stores 0.75 and the second stores 1, while the screen of the second
  // win is given 0.75, the amount before it.
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, "w,EP_2,0.5");
  Load();
  for (int win = 0; win < 2; ++win) {
    Manager().LevelComplete();
  }
  const LevelWin& win = *Screens().levelComplete;
  EXPECT_EQ(win.data.id, UnlockId::EP_2);
  EXPECT_TRUE(win.isWeapon);
  EXPECT_EQ(win.data.UnlockedAmount, 0.75f);
  EXPECT_EQ(Prefs::GetString(StringManager::PF_UNLOCK_IN_PROGRESS, ""), "w,EP_2,1");
}

TEST_F(GameManagerTest, WithEverythingOwnedTheWinScreenGetsTheNoItemRecord) {
  unlockEverythings = true;
  Load();
  Manager().LevelComplete();
  const LevelWin& win = *Screens().levelComplete;
  // An amount of -1 marks the record that stands for no item. Real amounts in these tests lie
  // between 0 and 1, so the two cannot be confused.
  EXPECT_EQ(win.data.UnlockedAmount, -1.0f);
  EXPECT_FALSE(win.isWeapon);
  EXPECT_FALSE(win.characterFill->ActiveSelf());
  EXPECT_TRUE(win.gameObject().ActiveSelf());
}

TEST_F(GameManagerTest, WithOnlyPartlyOwnedItemsLeftTheWinStillShowsItsScreen) {
  Load();
  // The loop works on references to the manager's own items. It leaves EP_1 at one half with no
  // goal record stored, and everything else fully owned, so there is no untouched item to start
  // on. The win still has to count and show its screen, with a warning in the log.
  for (GMCharacter& item : Manager().GetAllCharacters()) {
    item.UnlockedAmount = item.id == UnlockId::EP_1 ? 0.5f : 1.0f;
  }
  for (GMCharacter& item : Manager().GetAllWeapons()) {
    item.UnlockedAmount = 1.0f;
  }
  ASSERT_NO_THROW(Manager().LevelComplete());
  const LevelWin& win = *Screens().levelComplete;
  EXPECT_TRUE(win.gameObject().ActiveSelf());
  EXPECT_EQ(win.data.UnlockedAmount, -1.0f);
  EXPECT_EQ(Stored(StringManager::PF_LEVEL_DISPLAY), 1);
  EXPECT_FALSE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(GameManagerTest, StartGamePlaySwapsTheScreensAtOnceAndFreesThePlayerAfterTheDelay) {
  Load();
  world.Tick(kFrame);
  Manager().StartGamePlay();
  EXPECT_TRUE(Screens().gamePlay->gameObject().ActiveSelf());
  EXPECT_FALSE(Screens().homeScreen->gameObject().ActiveSelf());
  EXPECT_FALSE(scene.controller->gameComplete);
  EXPECT_TRUE(scene.enemy->IsMove());
  // The screens and the enemy switch within the call, but the player's move flag has to wait for a
  // later frame. Checking it on both sides of the Tick pins down that order.
  EXPECT_FALSE(scene.controller->move);
  world.Tick(kFrame);
  EXPECT_TRUE(scene.controller->move);
}

TEST_F(GameManagerTest, StartGamePlaySendsTheCameraIntoItsFollowPose) {
  Load();
  world.Tick(kFrame);
  Manager().StartGamePlay();
  EXPECT_FALSE(scene.camera->follow);
  // The loop ends as soon as the camera follows and gives up after 90 frames, so a camera that
  // never arrives fails the check below instead of hanging the test.
  for (int frame = 0; frame < 90 && !scene.camera->follow; ++frame) {
    world.Tick(kFrame);
  }
  EXPECT_TRUE(scene.camera->follow);
}

TEST_F(GameManagerTest, RevivePlayerStandsThePlayerUpAndSendsTheEnemiesRoaming) {
  Load();
  world.Tick(kFrame);
  Manager().StartGamePlay();
  world.Tick(kFrame);
  // The player and the enemy are put out of action by hand, so that every flag checked afterwards
  // can only have been restored by RevivePlayer.
  scene.controller->alive = false;
  scene.controller->move = false;
  scene.controller->collider->SetEnabled(false);
  scene.enemy->SetIsMove(false);
  Manager().RevivePlayer();
  EXPECT_TRUE(scene.controller->alive);
  EXPECT_TRUE(scene.controller->collider->IsEnabled());
  EXPECT_TRUE(scene.enemy->IsMove());
  const glm::vec3 target = scene.enemy->targetPosition;
  // Only x and z count, as height plays no part in the distance. The target has to lie within 80
  // units of (-120, 0), so x falls between -200 and -40 and z between -80 and 80.
  EXPECT_LE(glm::distance(glm::vec2(target.x, target.z), glm::vec2(-120.0f, 0.0f)), 80.0f);
  // The player moves again a moment later, as after any revival.
  for (int frame = 0; frame < 10; ++frame) {
    world.Tick(kFrame);
  }
  EXPECT_TRUE(scene.controller->move);
}

// Calls LoadNextLevel from its frame hook and notes whether its scene was still there after.
class NextLevelProbe : public Component {
 public:
  // Points at a variable of the test, which has to outlive the frame in which the hook writes to
  // it.
  bool* sceneStillThere = nullptr;
  void OnFrame() override {
    // The local reference tells whether that very manager survived the call. Reading
    // GameManager::instance again would not, since a reload puts a new manager there.
    const Ref<GameManager> manager = GameManager::instance;
    manager->LoadNextLevel();
    *sceneStillThere = manager && manager->controller;
  }
};

TEST_F(GameManagerTest, LoadNextLevelReloadsAtTheEndOfTheFrame) {
  Load();
  // Copied before the reload because the scene loader overwrites the whole scene member. The copy
  // still refers to the old manager and turns empty once that one is destroyed.
  const Ref<GameManager> before = scene.manager;
  bool sceneStillThere = false;
  world.CreateObject("Probe").AddComponent<NextLevelProbe>().sceneStillThere = &sceneStillThere;
  Manager().LevelComplete();
  world.Tick(kFrame);
  EXPECT_TRUE(sceneStillThere);
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance.Get(), &Manager());
  // The won level counts: the reloaded scene plays the next one, from the home screen.
  EXPECT_EQ(Manager().GetLevel(), 2);
  EXPECT_TRUE(Screens().homeScreen->gameObject().ActiveSelf());
}

TEST_F(GameManagerTest, AReplayAfterALossIsTheSameLevel) {
  Load();
  Manager().LevelFailed();
  EXPECT_TRUE(Screens().levelLose->gameObject().ActiveSelf());
  Manager().LoadNextLevel();
  world.Tick(kFrame);
  // A loss leaves the stored number at 0, so the reloaded scene shows level 1 again, while a win
  // in its place would lead to level 2.
  EXPECT_EQ(Manager().GetLevel(), 1);
}

TEST_F(GameManagerTest, RandomCharacterNeverPicksTheSelectedModel) {
  Prefs::SetString(StringManager::PF_SELECTED_CHAR, "REG_3");
  Load();
  std::set<const GameObject*> picked;
  for (int i = 0; i < 200; ++i) {
    const Ref<GameObject> model = Manager().RandomCharacter();
    ASSERT_TRUE(model);
    // Templates are listed by catalogue position and REG_3 is the third id, so index 2 is the
    // selected model. With 200 draws, the other four of the five models should all turn up.
    ASSERT_NE(model.Get(), scene.characterTemplates[2].Get());
    picked.insert(model.Get());
  }
  // Locked characters are worn by enemies too.
  EXPECT_EQ(picked.size(), characterIds.size() - 1);
}

TEST_F(GameManagerTest, RandomCharacterFailsClearlyWithoutAnotherCharacter) {
  // The catalogue is cut down to the one character that is also the default selection, which
  // leaves nothing to draw from.
  characterIds = {UnlockId::REG_1};
  Load();
  try {
    Manager().RandomCharacter();
    // FAIL returns from the test, so this line is reached only when no exception was thrown.
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no character other than the selected REG_1"),
              std::string::npos)
        << error.what();
  }
}

TEST_F(GameManagerTest, TheSceneGoingAwaySavesBothCatalogues) {
  Load();
  Manager().GetAllCharacters()[1].UnlockedAmount = 1.0f;
  Manager().GetAllWeapons()[3].UnlockedAmount = 0.5f;
  // Dropping the earlier lines makes sure the save message found below comes from the teardown and
  // not from loading the scene.
  log.lines.clear();
  // Nothing asks for a save here: destroying the objects alone has to write both catalogues,
  // including the amounts edited above.
  world.DestroyAllObjects();
  bool saidSaved = false;
  for (const std::string& line : log.Lines(LogLevel::Info)) {
    saidSaved = saidSaved || line.starts_with("Data Saved: ");
  }
  EXPECT_TRUE(saidSaved);
  const LocalCharWeapon saved =
      LocalCharWeapon::FromJson(Prefs::GetString(StringManager::PF_LOCAL_DATA, ""));
  ASSERT_EQ(saved.character.size(), characterIds.size());
  EXPECT_EQ(saved.character[1].UnlockedAmount, 1.0f);
  EXPECT_EQ(saved.weapon[3].UnlockedAmount, 0.5f);
}

TEST_F(GameManagerTest, TheNextLoadMergesWhatTheLastSceneSaved) {
  Load();
  Manager().SetCharAsUnlocked(UnlockId::EP_1, 1.0f);
  world.LoadSceneNow(0);
  // Position 3 is EP_1, which was unlocked before the reload. Its neighbour EP_2 at position 4 has
  // to stay locked, which shows that the merge touches only the right item.
  EXPECT_EQ(Manager().GetAllCharacters()[3].UnlockedAmount, 1.0f);
  EXPECT_EQ(Manager().GetAllCharacters()[4].UnlockedAmount, 0.0f);
}

TEST_F(GameManagerTest, SetNewSelectedStoresAndRedressesThePlayer) {
  Load();
  const Ref<GameObject> oldModel = PlayerModel();
  Manager().SetNewSelected(UnlockId::EP_1, UnlockId::EP_2);
  // Gone at once, not at the end of the frame.
  EXPECT_FALSE(oldModel);
  GameObject* model = PlayerModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name(), "Char_EP_1");
  EXPECT_EQ(ShownWeapons(*model), std::vector<std::string>{"Weapon_EP_2"});
  // The controller has to point at the new model's manager, because the one it used before was
  // destroyed with the old model.
  EXPECT_EQ(scene.controller->anim.Get(), model->GetComponent<AnimationManager>());
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR, ""), "EP_1");
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_WEAPON, ""), "EP_2");
  world.LoadSceneNow(0);
  EXPECT_EQ(PlayerModel()->Name(), "Char_EP_1");
}

// Hands a new selection over when it is hidden, as the shop does when it closes.
class ClosingShop : public Component {
 public:
  void OnDisable() override {
    GameManager::instance->SetNewSelected(UnlockId::EP_2, UnlockId::EP_2);
  }
};

TEST_F(GameManagerTest, ASelectionHandedOverWhileTheSceneGoesAwayIsStillStored) {
  Load();
  world.CreateObject("Shop", &Manager().transform()).AddComponent<ClosingShop>();
  // The player leaves before the manager's own object does.
  EXPECT_NO_THROW(world.DestroyAllObjects());
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR, ""), "EP_2");
  world.LoadSceneNow(0);
  EXPECT_EQ(PlayerModel()->Name(), "Char_EP_2");
}

TEST_F(GameManagerTest, TheCataloguesHandedOutAreTheManagersOwn) {
  Load();
  // Addresses are compared, not contents: edits made through these lists have to reach the data
  // the manager later saves, and a copy would lose them.
  EXPECT_EQ(&Manager().GetAllCharacters(), &Manager().unlockCharacter);
  EXPECT_EQ(&Manager().GetAllWeapons(), &Manager().unlockWeapons);
}

TEST_F(GameManagerTest, ACatalogueItemWithoutAModelIsNamedInTheError) {
  Load();
  // The model is taken away after loading, so it is the next dressing of the player that fails,
  // and the message has to name the item.
  Manager().unlockCharacter[0].obj = nullptr;
  try {
    Manager().SetNewSelected(UnlockId::REG_1, UnlockId::REG_1);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("the model of character REG_1"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace bonk
