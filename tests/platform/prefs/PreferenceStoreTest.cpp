// Values, types and keys of one preference store, including across reopening the file.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "common/TempDir.h"
#include "platform/prefs/PreferenceStore.h"

namespace bonk {
namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Closes the current store before opening the file again, so the values have to come from disk.
  // It leaves store_ null, and a test must use the returned store from then on.
  std::unique_ptr<PreferenceStore> Reopen() {
    store_.reset();
    return std::make_unique<PreferenceStore>(file_);
  }

  test::TempDir dir_;
  std::filesystem::path file_ = dir_.Path() / "prefs.sqlite";
  // The members depend on their order: the folder exists before the store opens, and on
  // destruction the store closes before dir_ goes.
  std::unique_ptr<PreferenceStore> store_ = std::make_unique<PreferenceStore>(file_);
};

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefaults) {
  EXPECT_FALSE(store_->HasKey("userCoins"));
  EXPECT_EQ(store_->GetInt("userCoins"), 0);
  EXPECT_EQ(store_->GetInt("userCoins", 42), 42);
  EXPECT_EQ(store_->GetFloat("soundLevel"), 0.0f);
  EXPECT_EQ(store_->GetFloat("soundLevel", 0.5f), 0.5f);
  EXPECT_EQ(store_->GetString("localSavedData"), "");
  EXPECT_EQ(store_->GetString("localSavedData", "default"), "default");
}

TEST_F(PreferenceStoreTest, EveryTypeKeepsItsExactValueAcrossReopening) {
  const std::string json = R"({"character":[{"id":0,"UnlockedAmount":1.0,"regular":1}]})";
  // At 200,000 bytes this is larger than the largest SQLite page of 65,536, so the value has to
  // span several pages.
  const std::string large(200'000, 'x');
  store_->SetInt("min", INT_MIN);
  store_->SetInt("max", INT_MAX);
  store_->SetFloat("tenth", 0.1f);
  store_->SetFloat("negative", -3.75e-20f);
  store_->SetString("json", json);
  store_->SetString("unicode", "Größe \u2713");
  store_->SetString("empty", "");
  store_->SetString("large", large);

  const auto reopened = Reopen();
  EXPECT_FALSE(reopened->RecoveredFromDamage());
  // The fallback of 1 differs from the stored value, so a lost key cannot pass for a kept one.
  EXPECT_EQ(reopened->GetInt("min", 1), INT_MIN);
  EXPECT_EQ(reopened->GetInt("max", 1), INT_MAX);
  // Floats are compared exactly on purpose: a store that rounded them, for example through short
  // decimal text, would fail here or on the very small negative value below.
  EXPECT_EQ(reopened->GetFloat("tenth"), 0.1f);
  EXPECT_EQ(reopened->GetFloat("negative"), -3.75e-20f);
  EXPECT_EQ(reopened->GetString("json"), json);
  EXPECT_EQ(reopened->GetString("unicode"), "Größe \u2713");
  EXPECT_EQ(reopened->GetString("empty", "default"), "") << "an empty text is a value";
  EXPECT_TRUE(reopened->HasKey("empty"));
  EXPECT_EQ(reopened->GetString("large"), large);
}

TEST_F(PreferenceStoreTest, AValueOfAnotherTypeReadsAsAbsent) {
  store_->SetInt("levelDisplay", 3);
  store_->SetFloat("musicLevel", 0.25f);
  store_->SetString("selectedWeapon", "7");

  // No conversion takes place between types: the integer 3 is not widened to 3.0 and the text "7"
  // is not parsed as 7. The caller's default comes back, although HasKey still finds the key.
  EXPECT_EQ(store_->GetFloat("levelDisplay", -1.0f), -1.0f);
  EXPECT_EQ(store_->GetString("levelDisplay", "none"), "none");
  EXPECT_EQ(store_->GetInt("musicLevel", -1), -1);
  EXPECT_EQ(store_->GetString("musicLevel", "none"), "none");
  EXPECT_EQ(store_->GetInt("selectedWeapon", -1), -1);
  EXPECT_EQ(store_->GetFloat("selectedWeapon", -1.0f), -1.0f);
  EXPECT_TRUE(store_->HasKey("levelDisplay"));
}

TEST_F(PreferenceStoreTest, SettingAKeyAgainReplacesValueAndType) {
  store_->SetInt("key", 5);
  store_->SetInt("key", 6);
  EXPECT_EQ(store_->GetInt("key"), 6);

  store_->SetString("key", "six");
  // The old integer must not survive beside the new text; a key has one value of one type.
  EXPECT_EQ(store_->GetInt("key", -1), -1);
  EXPECT_EQ(Reopen()->GetString("key"), "six");
}

TEST_F(PreferenceStoreTest, DeletedKeysStayDeletedAfterReopening) {
  store_->SetInt("userCoins", 300);
  store_->SetFloat("soundLevel", 0.8f);
  store_->SetString("selectedCharacter", "EP_2");

  store_->DeleteKey("userCoins");
  // Deleting a key that was never set has to pass without an error.
  store_->DeleteKey("neverSet");
  EXPECT_FALSE(store_->HasKey("userCoins"));
  auto reopened = Reopen();
  EXPECT_FALSE(reopened->HasKey("userCoins"));
  EXPECT_EQ(reopened->GetFloat("soundLevel"), 0.8f);

  reopened->DeleteAll();
  EXPECT_FALSE(reopened->HasKey("soundLevel"));
  // Closes this store first, so that the next one shows what DeleteAll left in the file and not
  // just in an open connection.
  reopened.reset();
  const PreferenceStore again(file_);
  EXPECT_FALSE(again.HasKey("soundLevel"));
  EXPECT_FALSE(again.HasKey("selectedCharacter"));
}

TEST_F(PreferenceStoreTest, SaveFoldsEveryChangeIntoTheMainFile) {
  store_->SetInt("levelDisplay", 8);
  store_->SetString("selectedCharacter", "REG_4");
  store_->Save();

  // A copy of the main file alone, without its write-ahead log, already holds the values.
  const std::filesystem::path copy = dir_.Path() / "copy.sqlite";
  // The copy is made while store_ is still open. Closing the last connection folds the log in by
  // itself, which would hide a Save that did nothing.
  std::filesystem::copy_file(file_, copy);
  const PreferenceStore fromCopy(copy);
  EXPECT_FALSE(fromCopy.RecoveredFromDamage());
  EXPECT_EQ(fromCopy.GetInt("levelDisplay"), 8);
  EXPECT_EQ(fromCopy.GetString("selectedCharacter"), "REG_4");
}

TEST_F(PreferenceStoreTest, AnUnreachableFileIsAnErrorNamingIt) {
  const test::LogCapture log;
  const std::filesystem::path missing = dir_.Path() / "no-such-folder" / "prefs.sqlite";
  // A plain try block is used because the message is checked too. FAIL returns from the test
  // without throwing, so it does not end up in the handler below.
  try {
    const PreferenceStore store(missing);
    FAIL() << "opened a store in a folder that does not exist";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
  }
  EXPECT_EQ(log.Errors().size(), 1u);
  // A failed opening must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

}  // namespace
}  // namespace bonk
