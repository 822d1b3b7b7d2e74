// The player's key-value preferences (integers, floats and texts) in one SQLite file.
// Every change is committed and synced before it returns, so a crash loses nothing already set.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bonk {

class PreferenceStore {
 public:
  // Opens or creates the file. A damaged file is renamed aside (never deleted), one error line
  // is logged and a fresh store starts. Throws std::runtime_error when no store can be opened
  // at all, e.g. an unwritable folder or a file locked by another program.
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key that holds a value of another type reads as absent: the getter gives its default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Durable when they return. A failed read or write logs an error and throws
  // std::runtime_error with SQLite's message; nothing fails silently.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every change is already on disk; this only folds the write-ahead log into the main file.
  void Save();

  const std::filesystem::path& File() const { return file_; }
  bool RecoveredFromDamage() const { return !damagedCopy_.empty(); }
  // Where the damaged file was kept; empty when the store opened cleanly.
  const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  // Returns why the file is damaged, or an empty text when it is a sound store.
  std::string OpenAndCheck();
  void PrepareStatements();
  Statement Prepare(const char* sql) const;

  std::filesystem::path file_;
  std::filesystem::path damagedCopy_;
  Database db_;  // declared before the statements, so it closes after they are finalized
  Statement select_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace bonk
