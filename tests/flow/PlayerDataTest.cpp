// Coins, the first-start catalogue merge, the saved unlock data and damaged saves.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "flow/DamagedSave.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

using test::FlowFixture;

// Records every coin total it hears, in order, under its own name.
class CoinListener {
 public:
  // The listener keeps a reference to the caller's list, so several listeners can share one record
  // and show the order they were called in. The list has to outlive them.
  CoinListener(std::string name, std::vector<std::string>& heard) : name_(name), heard_(heard) {}
  void OnCoins(int total) { heard_.push_back(name_ + ":" + std::to_string(total)); }

 private:
  std::string name_;
  std::vector<std::string>& heard_;
};

class PlayerDataTest : public FlowFixture {};

TEST_F(PlayerDataTest, CoinsStartFromTheStoreOrZero) {
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 0);
  Prefs::SetInt(StringManager::PF_USER_COINS, 480);
  // The store was changed behind the back of PlayerData, so the app is restarted to have the total
  // read again.
  RestartApp();
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 480);
}

TEST_F(PlayerDataTest, SpendingStoresTheTotalAndTellsListenersInOrder) {
  // The start amount goes straight into the store and is not an AddCoins call, so the listeners
  // hear only the spending: 300 - 250 leaves 50, and they are told the new total, not the
  // difference.
  Prefs::SetInt(StringManager::PF_USER_COINS, 300);
  std::vector<std::string> heard;
  CoinListener home("home", heard);
  CoinListener shop("shop", heard);
  PlayerData::OnPlayerCoinsChanged.Add(&home, &CoinListener::OnCoins);
  PlayerData::OnPlayerCoinsChanged.Add(&shop, &CoinListener::OnCoins);

  PlayerData::AddCoins(-250);

  EXPECT_EQ(PlayerData::GetPlayerCoins(), 50);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), 50);
  EXPECT_EQ(heard, (std::vector<std::string>{"home:50", "shop:50"}));

  // Removal takes the same object and method that were added. After it only the shop hears the
  // rise from 50 to 250, which makes three entries in all, two from the first change and one from
  // this.
  PlayerData::OnPlayerCoinsChanged.Remove(&home, &CoinListener::OnCoins);
  PlayerData::AddCoins(200);
  EXPECT_EQ(heard.back(), "shop:250");
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(PlayerDataTest, CoinsWithoutListenersStillCount) {
  PlayerData::AddCoins(200);
  PlayerData::AddCoins(150);
  // After the restart, 200 + 150 has to come from the store, so both additions were written even
  // though nobody was listening.
  RestartApp();
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 350);
}

TEST_F(PlayerDataTest, CoinTotalSaturatesInsteadOfOverflowing) {
  PlayerData::AddCoins(std::numeric_limits<int>::max());
  // Adding 200 to the largest int would be signed overflow, which C++ leaves undefined. The total
  // has to stay at the maximum, and the stored number with it.
  PlayerData::AddCoins(200);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), std::numeric_limits<int>::max());
}

struct FirstStartCase {
  UnlockId id;
  bool unlockAll;
  float unlockedAmount;
  int regular;
};

class FirstStartMergeTest : public FlowFixture,
                            public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStartMergeTest, OnlyTheFirstItemIsOwnedAndRegularComesFromTheName) {
  const FirstStartCase c = GetParam();
  // REG_1 stands second on purpose: the item owned at a first start is found by its id, not by its
  // place at the front of the list.
  std::vector<GMCharacter> characters =
      Catalogue({UnlockId::EP_4, UnlockId::REG_1, UnlockId::REG_7, UnlockId::EP_9});
  // The scene's values do not survive a first start.
  for (GMCharacter& item : characters) {
    item.UnlockedAmount = 0.5f;
    item.regular = 7;
  }
  // Copied after the values above were spoiled, so the weapon merge also has to replace them and
  // cannot pass on fresh defaults.
  std::vector<GMCharacter> weapons = characters;

  PlayerData::GetCharactersFromLocal(characters, c.unlockAll);
  PlayerData::GetWeaponsFromLocal(weapons, c.unlockAll);

  for (const std::vector<GMCharacter>* catalogue : {&characters, &weapons}) {
    const auto item = std::find_if(catalogue->begin(), catalogue->end(),
                                   [&](const GMCharacter& i) { return i.id == c.id; });
    // Stops the test before the iterator is dereferenced, should a case name an id that is not in
    // the list.
    ASSERT_NE(item, catalogue->end());
    EXPECT_EQ(item->UnlockedAmount, c.unlockedAmount) << ToString(c.id);
    EXPECT_EQ(item->regular, c.regular) << ToString(c.id);
    // The merge may change the amount and the tier, but the label set up by the scene has to come
    // through untouched.
    EXPECT_EQ(item->displayText, "label " + ToString(c.id));
  }
}

// REG names give a regular of 1 and EP names 0. Unlocking everything raises the amounts to 1 but
// leaves that tier as it is, as the two EP_9 rows show.
INSTANTIATE_TEST_SUITE_P(Items, FirstStartMergeTest,
                         ::testing::Values(FirstStartCase{UnlockId::REG_1, false, 1.0f, 1},
                                           FirstStartCase{UnlockId::REG_7, false, 0.0f, 1},
                                           FirstStartCase{UnlockId::EP_4, false, 0.0f, 0},
                                           FirstStartCase{UnlockId::EP_9, false, 0.0f, 0},
                                           FirstStartCase{UnlockId::REG_1, true, 1.0f, 1},
                                           FirstStartCase{UnlockId::REG_7, true, 1.0f, 1},
                                           FirstStartCase{UnlockId::EP_9, true, 1.0f, 0}));

TEST_F(PlayerDataTest, SavedDataWinsOverUnlockAll) {
  std::vector<GMCharacter> characters = Catalogue({UnlockId::REG_1, UnlockId::REG_2});
  characters[1].UnlockedAmount = 0.0f;
  characters[1].regular = 1;
  characters[0].UnlockedAmount = 1.0f;
  PlayerData::SaveUnlockData(characters, {});

  std::vector<GMCharacter> fresh = Catalogue({UnlockId::REG_1, UnlockId::REG_2});
  // Unlock-all is on here, yet REG_2 has a saved amount of 0 and stays locked: the flag counts
  // only while nothing has been saved.
  PlayerData::GetCharactersFromLocal(fresh, true);
  EXPECT_EQ(fresh[0].UnlockedAmount, 1.0f);
  EXPECT_EQ(fresh[1].UnlockedAmount, 0.0f);
}

TEST_F(PlayerDataTest, SavedStateIsMergedAtTheNextSceneLoadOfTheSameRun) {
  std::vector<GMCharacter> characters = Catalogue({UnlockId::REG_1, UnlockId::REG_2});
  std::vector<GMCharacter> weapons = Catalogue({UnlockId::REG_1, UnlockId::EP_3});
  PlayerData::GetCharactersFromLocal(characters, false);
  PlayerData::GetWeaponsFromLocal(weapons, false);
  // EP_3 is locked after a first start, so the 1 found after the reload can only come from the
  // save.
  weapons[1].UnlockedAmount = 1.0f;
  PlayerData::SaveUnlockData(characters, weapons);

  // The scene reloads: new catalogues from the scene, no new Init.
  std::vector<GMCharacter> reloadedWeapons = Catalogue({UnlockId::REG_1, UnlockId::EP_3});
  PlayerData::GetWeaponsFromLocal(reloadedWeapons, false);
  EXPECT_EQ(reloadedWeapons[1].UnlockedAmount, 1.0f);
  EXPECT_EQ(reloadedWeapons[1].regular, 0);
}

TEST_F(PlayerDataTest, SavedDataReadsBackAfterARestart) {
  std::vector<GMCharacter> characters =
      Catalogue({UnlockId::REG_1, UnlockId::REG_4, UnlockId::EP_2, UnlockId::EP_9});
  const float amounts[] = {1.0f, 0.0f, 0.5f, 1.0f};
  const int tiers[] = {1, 1, 0, 0};
  for (std::size_t i = 0; i < characters.size(); ++i) {
    characters[i].UnlockedAmount = amounts[i];
    characters[i].regular = tiers[i];
  }
  std::vector<GMCharacter> weapons = Catalogue({UnlockId::EP_9, UnlockId::REG_1});
  weapons[0].UnlockedAmount = 1.0f;
  PlayerData::SaveUnlockData(characters, weapons);

  RestartApp();
  // The scene lists the items in another order; matching goes by id.
  std::vector<GMCharacter> loaded =
      Catalogue({UnlockId::EP_9, UnlockId::EP_2, UnlockId::REG_4, UnlockId::REG_1});
  std::vector<GMCharacter> loadedWeapons = Catalogue({UnlockId::REG_1, UnlockId::EP_9});
  PlayerData::GetCharactersFromLocal(loaded, false);
  PlayerData::GetWeaponsFromLocal(loadedWeapons, false);

  for (std::size_t i = 0; i < characters.size(); ++i) {
    const GMCharacter& item = loaded[characters.size() - 1 - i];
    // Confirms the mirrored index before any amounts are compared, so a mistake in the lists is
    // not reported as a wrong amount.
    ASSERT_EQ(item.id, characters[i].id);
    EXPECT_EQ(item.UnlockedAmount, amounts[i]) << ToString(item.id);
    EXPECT_EQ(item.regular, tiers[i]) << ToString(item.id);
  }
  // REG_1 was saved as a weapon with amount 0, and that wins over the rule of a first start, which
  // would have made it owned.
  EXPECT_EQ(loadedWeapons[0].UnlockedAmount, 0.0f);
  EXPECT_EQ(loadedWeapons[1].UnlockedAmount, 1.0f);
}

TEST_F(PlayerDataTest, SavedJsonIsLoggedAndKeepsTheRecordOrder) {
  World world;
  GameObject& model = world.CreateObject("char_reg_1");
  std::vector<GMCharacter> characters = Catalogue({UnlockId::REG_1});
  characters[0].obj = model;
  characters[0].UnlockedAmount = 1.0f;
  characters[0].regular = 1;
  PlayerData::SaveUnlockData(characters, Catalogue({UnlockId::EP_1}));

  const std::string stored = Prefs::GetString(StringManager::PF_LOCAL_DATA);
  // The full text is compared, so the order of the members, the numeric ids and the number format
  // are all fixed. A model is written as its path in the scene, and an item without one as null.
  EXPECT_EQ(
      stored,
      R"({"character":[{"displayText":"label REG_1","obj":"/char_reg_1","id":0,)"
      R"("background":"sprites/bg_REG_1.png","fillImage":"","UnlockedAmount":1.0,"regular":1}],)"
      R"("weapon":[{"displayText":"label EP_1","obj":null,"id":9,)"
      R"("background":"sprites/bg_EP_1.png","fillImage":"","UnlockedAmount":0.0,"regular":0}]})");
  const auto info = log.Lines(LogLevel::Info);
  // One save writes one line for both catalogues together, and the line repeats the stored text
  // exactly.
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0], "Data Saved: " + stored);
}

TEST_F(PlayerDataTest, SavedEntryMissingFromTheCatalogueIsSkippedButKept) {
  std::vector<GMCharacter> characters = Owned(Catalogue({UnlockId::REG_1, UnlockId::EP_5}));
  PlayerData::SaveUnlockData(characters, {});
  RestartApp();

  // A scene without EP_5: the rest merges, and saving again keeps EP_5 owned.
  std::vector<GMCharacter> smaller = Catalogue({UnlockId::REG_1, UnlockId::REG_2});
  PlayerData::GetCharactersFromLocal(smaller, false);
  EXPECT_EQ(smaller[0].UnlockedAmount, 1.0f);
  EXPECT_EQ(smaller[1].UnlockedAmount, 0.0f);
  const auto warnings = log.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("EP_5"), std::string::npos);
  // This catalogue knows nothing of EP_5, so writing only its own items would erase what the user
  // owns. The entry from the earlier save has to be carried along.
  PlayerData::SaveUnlockData(smaller, {});

  RestartApp();
  // REG_2 is in the list again with EP_5 after it, so position 2 is the item that was missing from
  // the scene in between.
  std::vector<GMCharacter> full = Catalogue({UnlockId::REG_1, UnlockId::REG_2, UnlockId::EP_5});
  PlayerData::GetCharactersFromLocal(full, false);
  EXPECT_EQ(full[2].UnlockedAmount, 1.0f);
}

class DamagedSavedDataTest : public FlowFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedSavedDataTest, IsSetAsideAndPlayGoesOnFromAFirstStart) {
  const std::string damaged = GetParam();
  Prefs::SetString(StringManager::PF_LOCAL_DATA, damaged);
  // The coins live under their own key and have to survive when the unlock data is set aside.
  Prefs::SetInt(StringManager::PF_USER_COINS, 120);

  ASSERT_NO_THROW(PlayerData::Init(false));
  // The catalogue starts out with its items owned, so the 0 expected for REG_2 shows that the
  // first-start rules were really applied and the list was not just left alone.
  std::vector<GMCharacter> characters = Owned(Catalogue({UnlockId::REG_1, UnlockId::REG_2}));
  PlayerData::GetCharactersFromLocal(characters, false);

  EXPECT_EQ(characters[0].UnlockedAmount, 1.0f);
  EXPECT_EQ(characters[1].UnlockedAmount, 0.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), 120);
  // The backup has to match the damaged text exactly, and the original key has to be gone, or the
  // next start would stumble over it again.
  EXPECT_EQ(Prefs::GetString(DamagedSave::BackupKey(StringManager::PF_LOCAL_DATA)), damaged);
  EXPECT_FALSE(Prefs::HasKey(StringManager::PF_LOCAL_DATA));
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"localSavedData\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("localSavedData_damaged"), std::string::npos) << errors[0];

  // The next start is clean again and a save works as usual.
  RestartApp();
  EXPECT_NO_THROW(PlayerData::SaveUnlockData(characters, {}));
  // The log is not cleared by the restart, so a count that is still one means neither the new
  // start nor the save reported another error.
  EXPECT_TRUE(log.Lines(LogLevel::Error).size() == 1u);
}

// The texts range from broken JSON to valid JSON of the wrong shape, members of the wrong type and
// a missing amount. Two numbers are out of range: 4294967296 is 2 to the 32nd, which would wrap to
// id 0 and so to REG_1 if cut to 32 bits, and 1e300 is far beyond the largest float.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedSavedDataTest,
    ::testing::Values("not json at all", R"({"character":[{"id":0,)", "[1,2,3]", "42",
                      R"({"character":5})",
                      R"({"character":[{"id":"REG_1","UnlockedAmount":1,"regular":1}]})",
                      R"({"weapon":[{"id":0,"regular":1}]})",
                      R"({"weapon":[{"id":0,"UnlockedAmount":"1","regular":1}]})",
                      R"({"character":[{"id":0,"UnlockedAmount":1,"regular":1.5}]})",
                      R"({"character":[{"id":4294967296,"UnlockedAmount":1,"regular":1}]})",
                      R"({"character":[{"id":0,"UnlockedAmount":1e300,"regular":1}]})",
                      R"({"character":[7]})", ""));

TEST_F(PlayerDataTest, UnusedMembersMayBeMissing) {
  // Only the id, amount and tier are given, and the weapon list is left out altogether. Id 3 is
  // REG_4, and the whole number 1 is accepted as its amount.
  Prefs::SetString(StringManager::PF_LOCAL_DATA,
                   R"({"character":[{"id":3,"UnlockedAmount":1,"regular":1}]})");
  std::vector<GMCharacter> characters = Catalogue({UnlockId::REG_1, UnlockId::REG_4});
  PlayerData::GetCharactersFromLocal(characters, false);
  EXPECT_EQ(characters[1].UnlockedAmount, 1.0f);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace bonk
