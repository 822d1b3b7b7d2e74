// Saved unlock data with a number too large for a double: the reader once let the JSON
// library's error escape, so the game stopped at every start. Now the text is set aside and
// the run starts as a first start.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RegressionInput.h"
#include "common/TempDir.h"
#include "flow/DamagedSave.h"
#include "flow/GMCharacter.h"
#include "flow/LocalCharWeapon.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/prefs/Prefs.h"

namespace bonk::test {
namespace {

class SavedUnlockDataRegressionTest : public ::testing::Test {
 protected:
  SavedUnlockDataRegressionTest() {
    Prefs::Open(dir.Path() / "prefs.sqlite");
    PlayerData::ResetStaticState();
  }
  ~SavedUnlockDataRegressionTest() override {
    PlayerData::ResetStaticState();
    Prefs::Close();
  }

  TempDir dir;
};

TEST_F(SavedUnlockDataRegressionTest, NumberOverflowIsRefusedAsARecordError) {
  const std::string text = RegressionInput("saved_unlock_data-number-overflow.json");
  try {
    LocalCharWeapon::FromJson(text);
    FAIL() << "the record was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("is not JSON"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("number overflow"), std::string::npos) << error.what();
  }
}

TEST_F(SavedUnlockDataRegressionTest, NumberOverflowIsKeptAsideAndTheRunStartsAfresh) {
  const std::string text = RegressionInput("saved_unlock_data-number-overflow.json");
  Prefs::SetString(StringManager::PF_LOCAL_DATA, text);

  ASSERT_NO_THROW(PlayerData::Init(true));
  std::vector<GMCharacter> characters(2);
  characters[0].id = UnlockId::REG_1;
  characters[1].id = UnlockId::EP_3;
  PlayerData::GetCharactersFromLocal(characters, false);

  EXPECT_EQ(Prefs::GetString(DamagedSave::BackupKey(StringManager::PF_LOCAL_DATA)), text);
  EXPECT_FALSE(Prefs::HasKey(StringManager::PF_LOCAL_DATA));
  EXPECT_EQ(characters[0].UnlockedAmount, 1.0f);
  EXPECT_EQ(characters[1].UnlockedAmount, 0.0f);
}

}  // namespace
}  // namespace bonk::test
