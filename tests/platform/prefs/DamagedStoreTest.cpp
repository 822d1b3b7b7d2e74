// A damaged store file is kept aside untouched, reported once, and play goes on from defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "common/TempDir.h"
#include "platform/prefs/PreferenceStore.h"

namespace bonk {
namespace {

// A file that cannot be opened reads as an empty string instead of an error, since the iterators
// over a failed stream are equal at once.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The unnamed stream is destroyed at the end of the statement, so
// the bytes are flushed before a caller opens a store on them.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Uses += because it appends text to the file name: "prefs.sqlite" becomes "prefs.sqlite-wal",
// where / would have named an entry below it.
std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
  return file += suffix;
}

void WriteGarbage(const std::filesystem::path& file) {
  std::string bytes;
  for (int i = 0; i < 8192; ++i) {
    // Gives the same bytes on every run: 0, 138, 25 and so on, repeating after 251. The leading
    // zero already rules out SQLite's file header, which starts with readable text.
    bytes.push_back(static_cast<char>((i * 7919) % 251));
  }
  WriteBytes(file, bytes);
  WriteBytes(WithSuffix(file, "-wal"), "a log that belongs to the damaged file");
}

// A real store with several pages of values, cut to half its length.
void WriteTruncatedStore(const std::filesystem::path& file) {
  {
    // The inner block destroys the store before the file is measured and cut, so no open
    // connection can write to it afterwards. The 300 values of 500 characters come to 150,000
    // bytes, far more than one page.
    PreferenceStore store(file);
    for (int i = 0; i < 300; ++i) {
      store.SetString("key" + std::to_string(i), std::string(500, 'v'));
    }
  }
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

// A sound SQLite database, but not one of our stores, left by a crashed program with its rows
// still in the write-ahead log: setting it aside must not fold that log into it.
void WriteForeignDatabase(const std::filesystem::path& file) {
  // The database is written in a child process so that its connection can vanish without being
  // closed. A normal sqlite3_close of the last connection would fold the log into the main file
  // and delete it.
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const int rc = sqlite3_exec(db,
                                "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT);"
                                "INSERT INTO scores VALUES ('a')",
                                nullptr, nullptr, nullptr);
    // The SQLite result doubles as the exit code, so the parent's check for 0 also proves that
    // every statement succeeded.
    _exit(rc);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Without rows waiting in the log this case would not exercise what it is for, so an empty log
  // fails here.
  ASSERT_GT(std::filesystem::file_size(WithSuffix(file, "-wal")), 0u);
}

struct DamageCase {
  const char* name;
  void (*write)(const std::filesystem::path&);

  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  test::TempDir dir_;
  // Built from dir_, which therefore has to be declared first.
  std::filesystem::path file_ = dir_.Path() / "prefs.sqlite";
};

TEST_P(DamagedStoreTest, IsKeptAsideWithItsBytesAndAFreshStoreWorks) {
  GetParam().write(file_);
  // The bytes of both files are taken before any store opens the path, as opening is what moves
  // them.
  const std::string original = ReadBytes(file_);
  const std::filesystem::path wal = WithSuffix(file_, "-wal");
  const bool hadWal = std::filesystem::exists(wal);
  const std::string originalWal = hadWal ? ReadBytes(wal) : "";

  std::filesystem::path aside;
  {
    // The capture has to exist before the store, because the damage is reported while the store is
    // being constructed.
    const test::LogCapture log;
    PreferenceStore store(file_);
    ASSERT_TRUE(store.RecoveredFromDamage());
    aside = store.DamagedCopy();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file_.string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside.string()), std::string::npos) << log.Errors()[0];

    // The truncated store once held text under key0, so the default here shows that nothing was
    // carried over from it.
    EXPECT_EQ(store.GetInt("key0", -1), -1) << "play goes on from defaults";
    store.SetInt("userCoins", 200);
  }
  EXPECT_EQ(aside.parent_path(), file_.parent_path());
  EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite.damaged-", 0), 0u) << aside;
  EXPECT_EQ(ReadBytes(aside), original);
  if (hadWal) {
    EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), originalWal);
  }

  // The first store is closed by now. A second opening must find a sound file with the coins in
  // it, not report the same damage again.
  const PreferenceStore reopened(file_);
  EXPECT_FALSE(reopened.RecoveredFromDamage());
  EXPECT_EQ(reopened.GetInt("userCoins"), 200);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamageCase{"Garbage", WriteGarbage},
                                           DamageCase{"TruncatedStore", WriteTruncatedStore},
                                           DamageCase{"ForeignDatabase", WriteForeignDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedStoreNames, TwoDamagedFilesInARowAreBothKept) {
  const test::TempDir dir;
  const test::LogCapture log;
  const std::filesystem::path file = dir.Path() / "prefs.sqlite";

  WriteBytes(file, "first damaged file, not a database at all............................");
  // The temporary store is gone once this statement ends, so the next WriteBytes overwrites a file
  // that no store has open.
  const std::filesystem::path first = PreferenceStore(file).DamagedCopy();
  WriteBytes(file, "second damaged file, not a database either...........................");
  const std::filesystem::path second = PreferenceStore(file).DamagedCopy();

  // Both copies are made in quick succession from the same path, so their names have to differ
  // even then, or the second would replace the first.
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(first).rfind("first", 0), 0u);
  EXPECT_EQ(ReadBytes(second).rfind("second", 0), 0u);
}

TEST(DamagedStoreNames, AnEmptyFileIsANewStoreNotDamage) {
  const test::TempDir dir;
  const test::LogCapture log;
  const std::filesystem::path file = dir.Path() / "prefs.sqlite";
  // SQLite treats a file of zero length as a new, empty database, so this must not take the damage
  // path.
  WriteBytes(file, "");

  PreferenceStore store(file);
  EXPECT_FALSE(store.RecoveredFromDamage());
  EXPECT_TRUE(log.Errors().empty());
  store.SetInt("levelLoad", 1);
  EXPECT_EQ(store.GetInt("levelLoad"), 1);
}

}  // namespace
}  // namespace bonk
