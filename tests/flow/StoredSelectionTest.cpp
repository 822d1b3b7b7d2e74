// The equipped character and weapon as stored names, including damaged ones.
#include <gtest/gtest.h>

#include <string>

#include "FlowFixture.h"
#include "flow/DamagedSave.h"
#include "flow/StoredSelection.h"
#include "flow/StringManager.h"

namespace bonk {
namespace {

using test::FlowFixture;

// These tests read and write the equipped character and weapon through StoredSelection, then look
// at what is left in Prefs and in the log. A missing key quietly gives the first item, while a
// stored value that names no item is moved to a backup key and reported. The fixture supplies the
// log and the restart.
class StoredSelectionTest : public FlowFixture {};

TEST_F(StoredSelectionTest, NothingStoredMeansTheFirstItem) {
  EXPECT_EQ(StoredSelection::Read(StringManager::PF_SELECTED_CHAR), UnlockId::REG_1);
  EXPECT_EQ(StoredSelection::Read(StringManager::PF_SELECTED_WEAPON), UnlockId::REG_1);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(StoredSelectionTest, StoredNamesReadBackIgnoringCase) {
  struct Case {
    const char* stored;
    UnlockId expected;
  };
  // A number is taken as the identifier's value, counted from zero, so "5" gives REG_6 and not
  // REG_5.
  for (const Case c : {Case{"EP_1", UnlockId::EP_1}, Case{"reg_3", UnlockId::REG_3},
                       Case{"Ep_9", UnlockId::EP_9}, Case{"5", UnlockId::REG_6}}) {
    Prefs::SetString(StringManager::PF_SELECTED_CHAR, c.stored);
    EXPECT_EQ(StoredSelection::Read(StringManager::PF_SELECTED_CHAR), c.expected) << c.stored;
  }
}

TEST_F(StoredSelectionTest, WriteStoresTheName) {
  StoredSelection::Write(StringManager::PF_SELECTED_CHAR, UnlockId::EP_1);
  StoredSelection::Write(StringManager::PF_SELECTED_WEAPON, UnlockId::REG_7);
  // The names are checked only after the restart, so they must outlive it.
  RestartApp();
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_CHAR), "EP_1");
  EXPECT_EQ(Prefs::GetString(StringManager::PF_SELECTED_WEAPON), "REG_7");
}

TEST_F(StoredSelectionTest, ANameOfNoItemIsSetAsideAndTheFirstItemUsed) {
  // "18" is numeric like the accepted "5" but lies beyond the last identifier, so numbers are
  // range-checked too.
  for (const char* damaged : {"Dragon", "", "REG_10", "18", "REG 1"}) {
    Prefs::SetString(StringManager::PF_SELECTED_WEAPON, damaged);
    // Without this, errors from earlier values would add up and break the count of one below.
    log.lines.clear();

    EXPECT_EQ(StoredSelection::Read(StringManager::PF_SELECTED_WEAPON), UnlockId::REG_1) << damaged;

    EXPECT_EQ(Prefs::GetString(DamagedSave::BackupKey(StringManager::PF_SELECTED_WEAPON)), damaged);
    // Removing the key is what makes the second read below take the quiet path of a missing value.
    EXPECT_FALSE(Prefs::HasKey(StringManager::PF_SELECTED_WEAPON));
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << damaged;
    EXPECT_NE(errors[0].find("\"selectedWeapon\""), std::string::npos) << errors[0];
    // Set aside once: the next start reads the default without a new error.
    EXPECT_EQ(StoredSelection::Read(StringManager::PF_SELECTED_WEAPON), UnlockId::REG_1);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  }
}

}  // namespace
}  // namespace bonk
