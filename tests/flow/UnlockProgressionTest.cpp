// Choosing and continuing the unlock goal across wins, owning items, and damaged records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "flow/DamagedSave.h"
#include "flow/NothingFound.h"
#include "flow/StringManager.h"
#include "flow/UnlockProgression.h"
#include "platform/core/Random.h"

namespace bonk {
namespace {

using test::FlowFixture;

// Each simulated win picks a catalogue with something left to unlock, then starts or advances a
// goal in it by a quarter. The goal's progress travels between wins as a text record in Prefs,
// while the catalogues hold what is owned. Tests set up both sides, call Win, and compare the
// returned goal with the rewritten record. The goal carries the progress from before the win and
// the record the progress after it.
class UnlockProgressionTest : public FlowFixture {
 protected:
  // Goals are drawn at random, so a fixed seed keeps the draws the same from run to run.
  UnlockProgressionTest() { Random::InitState(17); }

  // What a won level asks for: the catalogue to progress in, then the goal.
  UnlockGoal Win(bool preferWeapon) {
    bool isWeapon = false;
    // The call sets isWeapon to the kind it chose, and GetItemToUnlock needs that value, so the
    // order matters.
    std::vector<GMCharacter>* group =
        progression.GetAvailableUnlockableGroup(isWeapon, preferWeapon);
    // Fatal gtest assertions need a function returning void, so this one does not stop the helper.
    // Callers must leave something locked, because the group is dereferenced next.
    EXPECT_NE(group, nullptr);
    return progression.GetItemToUnlock(*group, isWeapon);
  }

  static std::string Record() {
    return Prefs::GetString(StringManager::PF_UNLOCK_IN_PROGRESS, StringManager::PF_DEFAULT_STRING);
  }

  // Tests address items by position, so the order here matters: characters[2] is REG_4 and
  // weapons[3] is EP_5.
  std::vector<GMCharacter> characters =
      Catalogue({UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_4, UnlockId::EP_1});
  std::vector<GMCharacter> weapons =
      Catalogue({UnlockId::REG_1, UnlockId::REG_3, UnlockId::EP_2, UnlockId::EP_5});
  // Declared after both vectors because members are built in declaration order. It works on these
  // very vectors, so a test may change or reassign them and the next call sees it.
  UnlockProgression progression{characters, weapons};
};

// The record is the text stored after the win, and shownFrom is the progress the returned goal had
// before it.
struct WinStep {
  int win;
  const char* record;
  float shownFrom;
};

TEST_F(UnlockProgressionTest, ACharacterGoalAdvancesAQuarterPerWin) {
  // Only REG_4 is wholly locked, so it is the goal chosen at the first win.
  characters = Owned(characters);
  characters[2].UnlockedAmount = 0.0f;
  weapons = Owned(weapons);
  // Each row's shownFrom is the progress recorded by the row before, until win 5. There the record
  // stands at 1, which counts as finished, so a new goal starts from 0. It is REG_4 again because
  // the catalogue still has it wholly locked.
  const WinStep steps[] = {{1, "c,REG_4,0.25", 0.0f},
                           {2, "c,REG_4,0.5", 0.25f},
                           {3, "c,REG_4,0.75", 0.5f},
                           {4, "c,REG_4,1", 0.75f},
                           {5, "c,REG_4,0.25", 0.0f}};
  for (const WinStep& step : steps) {
    const UnlockGoal goal = Win(false);
    EXPECT_EQ(Record(), step.record) << "win " << step.win;
    EXPECT_EQ(goal.item.id, UnlockId::REG_4) << "win " << step.win;
    // Exact comparison works because multiples of a quarter have exact float values.
    EXPECT_EQ(goal.item.UnlockedAmount, step.shownFrom) << "win " << step.win;
    EXPECT_FALSE(goal.isWeapon) << "win " << step.win;
  }
  // Progress lives in the record only; the catalogue still has the item locked.
  EXPECT_EQ(characters[2].UnlockedAmount, 0.0f);
}

TEST_F(UnlockProgressionTest, FirstWinPreferringWeaponsPicksALockedWeapon) {
  // Three weapons stay locked and the draw may give any of them, so the checks below build their
  // expected text from the returned id.
  weapons[0].UnlockedAmount = 1.0f;
  const UnlockGoal goal = Win(true);
  EXPECT_TRUE(goal.isWeapon);
  EXPECT_EQ(goal.item.UnlockedAmount, 0.0f);
  EXPECT_NE(goal.item.id, UnlockId::REG_1);
  EXPECT_EQ(Record(), "w," + ToString(goal.item.id) + ",0.25");
  EXPECT_EQ(goal.item.displayText, "label " + ToString(goal.item.id));
}

TEST_F(UnlockProgressionTest, AGoalInProgressContinuesInItsOwnCatalogue) {
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, "w,EP_2,0.5");
  // Characters are preferred here, yet the weapon record decides: a goal under way outranks the
  // preference, and 0.5 becomes 0.75.
  const UnlockGoal goal = Win(false);
  EXPECT_EQ(Record(), "w,EP_2,0.75");
  EXPECT_EQ(goal.item.id, UnlockId::EP_2);
  EXPECT_EQ(goal.item.UnlockedAmount, 0.5f);
  EXPECT_TRUE(goal.isWeapon);
  EXPECT_EQ(goal.item.background.path, "sprites/bg_EP_2.png");
}

TEST_F(UnlockProgressionTest, RecordNamesAreReadIgnoringCase) {
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, "c,reg_4,0.5");
  const UnlockGoal goal = Win(true);
  EXPECT_EQ(goal.item.id, UnlockId::REG_4);
  EXPECT_FALSE(goal.isWeapon);
  // The name is written back in its proper case, whatever case was read.
  EXPECT_EQ(Record(), "c,REG_4,0.75");
}

TEST_F(UnlockProgressionTest, ACompletedGoalMakesWayForANewOne) {
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, "c,REG_4,1");
  characters = Owned(characters);
  // REG_2 is locked again so that characters could also supply a goal. Choosing a weapon then
  // shows that the finished record no longer ties the player to characters.
  characters[1].UnlockedAmount = 0.0f;
  // Characters have one locked item left; weapons are preferred and have several.
  const UnlockGoal goal = Win(true);
  EXPECT_TRUE(goal.isWeapon);
  EXPECT_EQ(Record(), "w," + ToString(goal.item.id) + ",0.25");
}

TEST_F(UnlockProgressionTest, GroupFallsBackToTheOtherKindAndLogsBothCounts) {
  weapons = Owned(weapons);
  characters[0].UnlockedAmount = 1.0f;
  // Starts as true so that the false expected below must have been written by the call.
  bool isWeapon = true;
  EXPECT_EQ(progression.GetAvailableUnlockableGroup(isWeapon, true), &characters);
  EXPECT_FALSE(isWeapon);
  // Weapons are counted first and give 0, then characters give 3, four less the one owned. Both
  // lines say true because the flag logged is the preference, not the kind being counted.
  EXPECT_EQ(log.Lines(LogLevel::Info),
            (std::vector<std::string>{"Total: 0, Weapon: true", "Total: 3, Weapon: true"}));

  characters = Owned(characters);
  // A half-unlocked item still makes its group available, although GetRandomItem would not pick
  // it.
  weapons[3].UnlockedAmount = 0.5f;
  EXPECT_EQ(progression.GetAvailableUnlockableGroup(isWeapon, false), &weapons);
  EXPECT_TRUE(isWeapon);
}

TEST_F(UnlockProgressionTest, GroupPrefersTheAskedKindWhileItHasLockedItems) {
  struct Case {
    bool preferWeapon;
    bool weaponsLocked;
    bool charactersLocked;
    const char* expected;  // "w", "c" or "none"
  };
  // The eight rows cover every combination of the three flags.
  const Case cases[] = {
      {true, true, true, "w"},      {true, false, true, "c"},      {true, true, false, "w"},
      {true, false, false, "none"}, {false, true, true, "c"},      {false, true, false, "w"},
      {false, false, true, "c"},    {false, false, false, "none"},
  };
  for (const Case& c : cases) {
    // Assigning to the vector replaces its contents but keeps its address, so the pointer
    // comparisons below stay valid.
    weapons = c.weaponsLocked ? Catalogue({UnlockId::REG_1}) : Owned(Catalogue({UnlockId::REG_1}));
    characters =
        c.charactersLocked ? Catalogue({UnlockId::REG_1}) : Owned(Catalogue({UnlockId::REG_1}));
    // Starts opposite to the preference, so a result that matches the preference cannot be a
    // leftover.
    bool isWeapon = !c.preferWeapon;
    const std::vector<GMCharacter>* group =
        progression.GetAvailableUnlockableGroup(isWeapon, c.preferWeapon);
    const std::string got = group == &weapons ? "w" : group == &characters ? "c" : "none";
    EXPECT_EQ(got, c.expected) << c.preferWeapon << c.weaponsLocked << c.charactersLocked;
    EXPECT_EQ(isWeapon, got == "w") << c.preferWeapon << c.weaponsLocked << c.charactersLocked;
  }
}

TEST_F(UnlockProgressionTest, NothingLeftToUnlockGivesNoGroup) {
  characters = Owned(characters);
  weapons = Owned(weapons);
  for (const bool prefer : {true, false}) {
    bool isWeapon = true;
    EXPECT_EQ(progression.GetAvailableUnlockableGroup(isWeapon, prefer), nullptr);
    EXPECT_FALSE(isWeapon);
  }
  // The first two lines come from the pass that prefers weapons: one count for each catalogue,
  // both zero.
  EXPECT_EQ(log.Lines(LogLevel::Info)[0], "Total: 0, Weapon: true");
  EXPECT_EQ(log.Lines(LogLevel::Info)[1], "Total: 0, Weapon: true");
}

TEST_F(UnlockProgressionTest, RandomItemNeedsAWhollyLockedItem) {
  characters = Owned(characters);
  // Partly unlocked is neither owned nor wholly locked, so there is still nothing to draw and the
  // call throws.
  characters[3].UnlockedAmount = 0.5f;
  try {
    UnlockProgression::GetRandomItem(characters);
    FAIL() << "no NothingFound";
  } catch (const NothingFound& error) {
    EXPECT_STREQ(error.what(), "No item is found");
  }

  characters[1].UnlockedAmount = 0.0f;
  // Only REG_2 is at zero now. The draw is repeated because a single one could miss a wrong pick
  // by luck.
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(UnlockProgression::GetRandomItem(characters).IsUnlocked());
  }
}

TEST_F(UnlockProgressionTest, OwningAnItemChangesOnlyItAndSavesBothCatalogues) {
  const std::vector<GMCharacter> before = characters;
  progression.SetCharAsUnlocked(UnlockId::REG_4, 1.0f);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const float expected = characters[i].id == UnlockId::REG_4 ? 1.0f : before[i].UnlockedAmount;
    EXPECT_EQ(characters[i].UnlockedAmount, expected) << ToString(characters[i].id);
  }
  const auto saved = nlohmann::json::parse(Prefs::GetString(StringManager::PF_LOCAL_DATA));
  // Identifiers are saved as numbers from zero, so REG_4 appears as 3.
  EXPECT_EQ(saved["character"][2]["id"], 3);
  EXPECT_EQ(saved["character"][2]["UnlockedAmount"], 1.0);
  EXPECT_EQ(saved["weapon"].size(), weapons.size());

  progression.SetWeaponAsUnlocked(UnlockId::EP_5, 1.0f);
  EXPECT_EQ(weapons[3].UnlockedAmount, 1.0f);
  const auto resaved = nlohmann::json::parse(Prefs::GetString(StringManager::PF_LOCAL_DATA));
  EXPECT_EQ(resaved["weapon"][3]["UnlockedAmount"], 1.0);
  // The second save rewrites the character list as well, so the earlier unlock must still be in
  // it.
  EXPECT_EQ(resaved["character"][2]["UnlockedAmount"], 1.0);
}

TEST_F(UnlockProgressionTest, OwningAnItemLeavesTheRecordAlone) {
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, "c,REG_4,0.5");
  progression.SetCharAsUnlocked(UnlockId::REG_4, 1.0f);
  EXPECT_EQ(Record(), "c,REG_4,0.5");
  // The catalogue now holds REG_4 at 1, but the goal resumes from the record's 0.5 and moves to
  // 0.75.
  const UnlockGoal goal = Win(false);
  EXPECT_EQ(goal.item.UnlockedAmount, 0.5f);
  EXPECT_EQ(Record(), "c,REG_4,0.75");
}

TEST_F(UnlockProgressionTest, OwningAnIdOutsideTheCatalogueIsRefused) {
  EXPECT_THROW(progression.SetCharAsUnlocked(UnlockId::EP_9, 1.0f), std::invalid_argument);
  // EP_9 is a valid identifier that this catalogue lacks. The refusal comes before saving, so no
  // data is written.
  EXPECT_FALSE(Prefs::HasKey(StringManager::PF_LOCAL_DATA));
}

// Inherits the catalogues, Win and Record, and adds the damaged text as the parameter.
class DamagedRecordTest : public UnlockProgressionTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedRecordTest, IsSetAsideAndANewGoalIsChosen) {
  const std::string damaged = GetParam();
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, damaged);

  UnlockGoal goal;
  // The goal is declared outside the macro so that the checks below can use it.
  ASSERT_NO_THROW(goal = Win(false));

  EXPECT_FALSE(goal.isWeapon);
  EXPECT_EQ(goal.item.UnlockedAmount, 0.0f);
  // The new goal follows the preference passed to Win, even where the damaged record named a
  // weapon.
  EXPECT_EQ(Record(), "c," + ToString(goal.item.id) + ",0.25");
  EXPECT_EQ(Prefs::GetString(DamagedSave::BackupKey(StringManager::PF_UNLOCK_IN_PROGRESS)),
            damaged);
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"unlockInProgress\""), std::string::npos) << errors[0];
}

// The cases break the field count, the name or the number. A decimal comma, as in "c,REG_4,0,5",
// splits the progress into two fields and makes four in all.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordTest,
                         ::testing::Values("garbage", "", "c,REG_4", "c,REG_4,0.5,9",
                                           "c,DRAGON,0.5", "c,42,0.5", "c,REG_4,half",
                                           "c,REG_4,0,5", "c,REG_4,nan", "c,REG_4,-0.25",
                                           // Items the scene's catalogues do not hold.
                                           "w,REG_9,0.5", "c,EP_7,0.25"));

}  // namespace
}  // namespace bonk
