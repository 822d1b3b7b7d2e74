#include "platform/prefs/PreferenceStore.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/prefs/PrefsLog.h"

namespace bonk {
namespace {

constexpr int kSchemaVersion = 1;
const std::string kCreateSchema = fmt::format(
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
    " WITHOUT ROWID;"
    "PRAGMA user_version = {};"
    "COMMIT;",
    kSchemaVersion);
const std::vector<std::string> kColumns = {"key", "type", "value"};

// The type column: a value of another type is absent for a getter.
enum ValueType : int { kInt = 1, kFloat = 2, kText = 3 };

std::string ErrorText(sqlite3* db, int rc) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return fmt::format("{} (code {})", message, rc);
}

// Raised while opening; its code tells a damaged file from a store we cannot reach.
struct OpenError {
  int code;
  std::string message;
};

void CheckOpen(sqlite3* db, int rc, std::string_view what) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
    throw OpenError{rc, fmt::format("{}: {}", what, ErrorText(db, rc))};
  }
}

// The first column of every row of a read-only query.
std::vector<std::string> QueryColumn(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  CheckOpen(db, sqlite3_prepare_v2(db, sql, -1, &raw, nullptr), sql);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  std::vector<std::string> rows;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  CheckOpen(db, rc, sql);
  return rows;
}

void Exec(sqlite3* db, const char* sql) {
  CheckOpen(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

bool IsEmpty(sqlite3* db) {
  return QueryColumn(db, "SELECT count(*) FROM sqlite_master")[0] == "0";
}

// Why the file is no sound store of ours, or an empty text. An empty database is sound.
std::string ProblemIn(sqlite3* db) {
  const std::vector<std::string> check = QueryColumn(db, "PRAGMA quick_check");
  if (check != std::vector<std::string>{"ok"}) {
    return "integrity check failed: " + (check.empty() ? std::string("no answer") : check[0]);
  }
  if (IsEmpty(db)) {
    return "";
  }
  const bool ours = QueryColumn(db, "PRAGMA user_version")[0] == std::to_string(kSchemaVersion) &&
                    QueryColumn(db, "SELECT name FROM pragma_table_info('prefs')") == kColumns;
  return ours ? "" : "not a preference store of this version";
}

// Changes the file's header, so only for a file known to be ours or empty.
void UseWriteAheadLog(sqlite3* db, const std::filesystem::path& file) {
  const std::vector<std::string> mode = QueryColumn(db, "PRAGMA journal_mode = WAL");
  if (mode != std::vector<std::string>{"wal"}) {
    PrefsLog::Error(fmt::format("Preference store '{}': no write-ahead log here, using '{}'",
                                file.string(), mode.empty() ? "" : mode[0]));
  }
  Exec(db, "PRAGMA synchronous = FULL");
}

bool IsDamage(int rc, const std::filesystem::path& file) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
    return true;
  }
  // Something is in the way of the file (a folder, an unreadable file): keep it aside too.
  return primary == SQLITE_CANTOPEN && std::filesystem::exists(file);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// Renames the file and its log files aside under one free name, so nothing of it is lost.
std::filesystem::path SetAside(const std::filesystem::path& file) {
  const std::string base =
      fmt::format(".damaged-{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
  std::filesystem::path aside = WithSuffix(file, base);
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = WithSuffix(file, fmt::format("{}-{}", base, n));
  }
  std::filesystem::rename(file, aside);
  for (const std::string_view suffix : {"-wal", "-shm"}) {
    const std::filesystem::path companion = WithSuffix(file, suffix);
    if (std::filesystem::exists(companion)) {
      std::filesystem::rename(companion, WithSuffix(aside, suffix));
    }
  }
  return aside;
}

// One use of a kept statement: binds, steps, and leaves it reset for the next call.
// Any SQLite failure is logged and thrown with the file, the action and the key.
class StatementUse {
 public:
  StatementUse(sqlite3_stmt* statement, const std::filesystem::path& file, std::string_view action,
               std::string_view key)
      : statement_(statement), file_(file), action_(action), key_(key) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  StatementUse& Text(int index, std::string_view text) {
    // An empty view may carry no pointer, which SQLite would bind as NULL instead of "".
    const char* data = text.data() != nullptr ? text.data() : "";
    Check(sqlite3_bind_text(statement_, index, data, static_cast<int>(text.size()), SQLITE_STATIC));
    return *this;
  }
  StatementUse& Int(int index, int value) {
    Check(sqlite3_bind_int(statement_, index, value));
    return *this;
  }
  StatementUse& Real(int index, double value) {
    Check(sqlite3_bind_double(statement_, index, value));
    return *this;
  }

  // True while there is a row to read.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    Check(rc);
    return rc == SQLITE_ROW;
  }

  // True when the row read holds a value of the given type.
  bool HasType(ValueType type) const { return sqlite3_column_int(statement_, 0) == type; }
  int IntValue() const { return sqlite3_column_int(statement_, 1); }
  double RealValue() const { return sqlite3_column_double(statement_, 1); }
  std::string TextValue() const {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement_, 1));
    return std::string(text != nullptr ? text : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, 1)));
  }

 private:
  void Check(int rc) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) {
      return;
    }
    const std::string message =
        fmt::format("Preference store '{}': cannot {} '{}': {}", file_.string(), action_, key_,
                    ErrorText(sqlite3_db_handle(statement_), rc));
    PrefsLog::Error(message);
    throw std::runtime_error(message);
  }

  sqlite3_stmt* statement_;
  const std::filesystem::path& file_;
  std::string_view action_;
  std::string_view key_;
};

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  const std::string damage = OpenAndCheck();
  if (!damage.empty()) {
    db_.reset();
    damagedCopy_ = SetAside(file_);
    PrefsLog::Error(fmt::format(
        "Preference store '{}' is damaged ({}); kept it as '{}' and started from defaults",
        file_.string(), damage, damagedCopy_.string()));
    const std::string again = OpenAndCheck();
    if (!again.empty()) {
      throw std::runtime_error(fmt::format("Preference store '{}': cannot start a fresh store: {}",
                                           file_.string(), again));
    }
  }
  PrepareStatements();
}

PreferenceStore::~PreferenceStore() = default;

std::string PreferenceStore::OpenAndCheck() {
  try {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    CheckOpen(raw, rc, "cannot open");
    sqlite3_extended_result_codes(raw, 1);
    // Another copy of the game may hold the lock for a moment; wait rather than fail.
    sqlite3_busy_timeout(raw, 2000);
    // Until the file is known to be sound, closing must not write into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const std::string problem = ProblemIn(raw);
    if (!problem.empty()) {
      return problem;
    }
    const bool fresh = IsEmpty(raw);
    UseWriteAheadLog(raw, file_);
    if (fresh) {
      Exec(raw, kCreateSchema.c_str());
      PrefsLog::Info(fmt::format("Preference store '{}' created", file_.string()));
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return "";
  } catch (const OpenError& error) {
    db_.reset();
    if (!IsDamage(error.code, file_)) {
      const std::string message =
          fmt::format("Preference store '{}': {}", file_.string(), error.message);
      PrefsLog::Error(message);
      throw std::runtime_error(message);
    }
    return error.message;
  }
}

PreferenceStore::Statement PreferenceStore::Prepare(const char* sql) const {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) {
    throw std::runtime_error(fmt::format("Preference store '{}': cannot prepare '{}': {}",
                                         file_.string(), sql, ErrorText(db_.get(), rc)));
  }
  return statement;
}

void PreferenceStore::PrepareStatements() {
  select_ = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
  upsert_ = Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM prefs");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(select_.get(), file_, "read", key);
  if (!use.Text(1, key).Step() || !use.HasType(kInt)) {
    return defaultValue;
  }
  return use.IntValue();
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(select_.get(), file_, "read", key);
  if (!use.Text(1, key).Step() || !use.HasType(kFloat)) {
    return defaultValue;
  }
  return static_cast<float>(use.RealValue());
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(select_.get(), file_, "read", key);
  if (!use.Text(1, key).Step() || !use.HasType(kText)) {
    return std::string(defaultValue);
  }
  return use.TextValue();
}

bool PreferenceStore::HasKey(std::string_view key) const {
  StatementUse use(select_.get(), file_, "read", key);
  return use.Text(1, key).Step();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  StatementUse use(upsert_.get(), file_, "write", key);
  use.Text(1, key).Int(2, kInt).Int(3, value).Step();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  StatementUse use(upsert_.get(), file_, "write", key);
  use.Text(1, key).Int(2, kFloat).Real(3, value).Step();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  StatementUse use(upsert_.get(), file_, "write", key);
  use.Text(1, key).Int(2, kText).Text(3, value).Step();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  StatementUse use(delete_.get(), file_, "delete", key);
  use.Text(1, key).Step();
}

void PreferenceStore::DeleteAll() {
  StatementUse use(deleteAll_.get(), file_, "delete", "every key");
  use.Step();
}

void PreferenceStore::Save() {
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // A busy checkpoint only means a reader is in the way; the data is safe in the log.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    const std::string message = fmt::format("Preference store '{}': cannot save: {}",
                                            file_.string(), ErrorText(db_.get(), rc));
    PrefsLog::Error(message);
    throw std::runtime_error(message);
  }
}

}  // namespace bonk
