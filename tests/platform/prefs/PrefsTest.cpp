// The static access point forwards to the open store and refuses use without one.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LogCapture.h"
#include "common/TempDir.h"
#include "platform/prefs/Prefs.h"

namespace bonk {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // The open store is static and would carry over into the next test. This runs before the members
  // are destroyed, so the file is closed before its folder goes. It also runs after a test that
  // has closed the store itself, so Close must accept having nothing open.
  void TearDown() override { Prefs::Close(); }

  test::TempDir dir_;
  std::filesystem::path file_ = dir_.Path() / "prefs.sqlite";
};

TEST_F(PrefsTest, UseWithoutAnOpenStoreIsAProgrammingError) {
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_THROW(Prefs::GetInt("userCoins"), std::logic_error);
  EXPECT_THROW(Prefs::SetString("selectedCharacter", "REG_1"), std::logic_error);

  // Closing must bring back the refusing state, not leave the last store usable.
  Prefs::Open(file_);
  Prefs::Close();
  EXPECT_THROW(Prefs::Save(), std::logic_error);
}

TEST_F(PrefsTest, CallsReachTheOpenStoreAndItsFile) {
  Prefs::Open(file_);
  Prefs::SetInt("levelDisplay", 4);
  Prefs::SetFloat("musicLevel", 0.75f);
  Prefs::SetString("unlockInProgress", "EP_3");
  Prefs::SetInt("RATE_CLICK", 1);
  Prefs::DeleteKey("RATE_CLICK");
  Prefs::Save();
  EXPECT_EQ(Prefs::Store().File(), file_);
  Prefs::Close();

  // Reopening shows that the values reached the file; the fallbacks differ from the stored values,
  // so a lost key would show.
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("levelDisplay"), 4);
  EXPECT_EQ(Prefs::GetFloat("musicLevel", 0.5f), 0.75f);
  EXPECT_EQ(Prefs::GetString("unlockInProgress", "default"), "EP_3");
  EXPECT_FALSE(Prefs::HasKey("RATE_CLICK"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("levelDisplay"));
}

TEST_F(PrefsTest, AStoreThatCannotOpenLeavesTheCurrentOneInPlace) {
  const test::LogCapture log;
  Prefs::Open(file_);
  Prefs::SetInt("userCoins", 75);

  // The new store has to open successfully before the current one is given up; otherwise the two
  // checks below would find no store.
  EXPECT_THROW(Prefs::Open(dir_.Path() / "missing" / "prefs.sqlite"), std::runtime_error);
  EXPECT_EQ(Prefs::Store().File(), file_);
  EXPECT_EQ(Prefs::GetInt("userCoins"), 75);
}

}  // namespace
}  // namespace bonk
