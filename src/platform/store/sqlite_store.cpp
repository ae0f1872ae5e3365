#include "platform/store/sqlite_store.h"

#include "platform/store/sqlite_file.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace detail {
void CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
} // namespace detail

namespace {

// `value` has no declared type, so SQLite keeps each value in the storage
// class it was written with; `kind` says which of the store's types it is.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS entries ("
                                     "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value"
                                     ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM entries";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";
// SQL the file cannot run means a database whose tables are not the store's own.
constexpr const char* kLayout = "a progress store";

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer; SQLite would take that as NULL.
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::string inQuotes(std::string_view key) { return fmt::format("\"{}\"", key); }

// How a stored value that is not of its entry's kind is shown in a log line.
std::string shown(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
  case SQLITE_NULL: return "nothing (NULL)";
  case SQLITE_BLOB:
    return fmt::format("{} bytes of binary data", sqlite3_column_bytes(row, column));
  case SQLITE_TEXT: return fmt::format("the text \"{}\"", sqlite::columnText(row, column));
  default: return std::string(sqlite::columnText(row, column));
  }
}

// One value as the game reads it. A value the store itself never writes
// (a number past 32 bits, a text where a number belongs) is put into the
// entry's type the nearest way, and reported: someone changed the file.
class EntryReader {
public:
  EntryReader(sqlite3_stmt* row, const fs::path& file, const engine::Log& log)
      : row_(row), file_(file), log_(log) {}

  std::optional<engine::Store::Value> read(std::string_view key, std::string_view kind) const {
    const int type = sqlite3_column_type(row_, 2);
    if (kind == kInt) return readInt(key, type);
    if (kind == kFloat) return readFloat(key, type);
    if (kind == kText) {
      if (type != SQLITE_TEXT) odd(key, shown(row_, 2) + " where a text belongs", "its text form");
      return std::string(sqlite::columnText(row_, 2));
    }
    log_.line("progress store ", file_.string(), ": ignoring ", inQuotes(key),
              " of unknown type \"", kind, "\"");
    return std::nullopt;
  }

private:
  std::int32_t readInt(std::string_view key, int type) const {
    using Limits = std::numeric_limits<std::int32_t>;
    if (type != SQLITE_INTEGER) {
      odd(key, shown(row_, 2) + " where a whole number belongs", "0");
      return 0;
    }
    const std::int64_t value = sqlite3_column_int64(row_, 2);
    if (value >= Limits::min() && value <= Limits::max()) return static_cast<std::int32_t>(value);
    const std::int32_t nearest = value < 0 ? Limits::min() : Limits::max();
    odd(key, fmt::format("{}, past a 32-bit whole number", value), std::to_string(nearest));
    return nearest;
  }

  float readFloat(std::string_view key, int type) const {
    using Limits = std::numeric_limits<float>;
    // SQLite keeps a NaN as NULL.
    if (type == SQLITE_NULL) return Limits::quiet_NaN();
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
      odd(key, shown(row_, 2) + " where a number belongs", "0");
      return 0.0f;
    }
    const double value = sqlite3_column_double(row_, 2);
    if (std::isinf(value) || std::fabs(value) <= Limits::max()) return static_cast<float>(value);
    const float nearest = value < 0 ? Limits::lowest() : Limits::max();
    odd(key, fmt::format("{}, past a single-precision number", value), fmt::format("{}", nearest));
    return nearest;
  }

  void odd(std::string_view key, const std::string& holds, std::string_view readsAs) const {
    log_.line("progress store ", file_.string(), ": ", inQuotes(key), " holds ", holds,
              "; it reads as ", readsAs);
  }

  sqlite3_stmt* row_;
  const fs::path& file_;
  const engine::Log& log_;
};

SqliteStore::Entries load(sqlite3* db, const fs::path& file, const engine::Log& log) {
  SqliteStore::Entries entries;
  const auto rows = sqlite::prepare(db, kSelectAll, kLayout);
  const EntryReader reader(rows.get(), file, log);
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key(sqlite::columnText(rows.get(), 0));
    if (auto value = reader.read(key, sqlite::columnText(rows.get(), 1)))
      entries.insert_or_assign(std::move(key), std::move(*value));
  }
  if (code != SQLITE_DONE) sqlite::fail(db, code);
  return entries;
}

// The entries of the store in `file`, named `shownAs` in log lines.
SqliteStore::Entries readFile(const fs::path& file, int flags, const fs::path& shownAs,
                              const engine::Log& log) {
  const auto db = sqlite::open(file, flags);
  sqlite::checkIntact(db.get(), kLayout);
  sqlite::checkOwnTables(db.get(), {"entries"});
  return sqlite::hasTable(db.get(), "entries", kLayout) ? load(db.get(), shownAs, log)
                                                        : SqliteStore::Entries{};
}

} // namespace

void putAll(engine::Store& store, const SqliteStore::Entries& entries) {
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.setInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
  }
}

SqliteStore::SqliteStore(fs::path file, engine::Log log, FolderLock::Mode folder)
    : file_(std::move(file)), log_(std::move(log)) {
  sqlite::checkRegularFile(file_);
  sqlite::checkFolderWritable(file_);
  // A store command holds the folder for a moment; a running game for its run.
  const auto wait = std::chrono::milliseconds(folder == FolderLock::Mode::Shared ? 2000 : 500);
  std::string why;
  folder_ = FolderLock::take(file_.has_parent_path() ? file_.parent_path() : fs::path("."), folder,
                             wait, why);
  if (!folder_) throw StoreError(StoreFault::InUse, why);
  db_ = sqlite::open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite::checkIntact(db_.get(), kLayout);
  sqlite::checkFileWritable(db_.get());
  // Read before writing anything, so that a file that is not a store stays untouched.
  sqlite::checkOwnTables(db_.get(), {"entries"});
  if (sqlite::hasTable(db_.get(), "entries", kLayout)) putAll(cache_, load(db_.get(), file_, log_));
  // FULL syncs every commit: a write is on disk when it returns.
  sqlite::makeDurable(db_.get());
  sqlite::exec(db_.get(), kCreateTable);
  upsert_ = sqlite::prepare(db_.get(), kUpsert, kLayout, SQLITE_PREPARE_PERSISTENT);
  delete_ = sqlite::prepare(db_.get(), kDelete, kLayout, SQLITE_PREPARE_PERSISTENT);
}

SqliteStore::Entries SqliteStore::readAll(const fs::path& file, const engine::Log& log) {
  sqlite::checkRegularFile(file);
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  try {
    return readFile(file, SQLITE_OPEN_READONLY, file, log);
  } catch (const StoreError& e) {
    if (e.fault() != StoreFault::Interrupted) throw;
  }
  // A write was cut off and its journal must be rolled back before the file
  // reads as committed: that happens on a copy, the player's files stay.
  const sqlite::PrivateCopy copy(file);
  return readFile(copy.file(), SQLITE_OPEN_READWRITE, file, log);
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t absent) const {
  return cache_.getInt(key, absent);
}

float SqliteStore::getFloat(std::string_view key) const { return cache_.getFloat(key); }

std::string SqliteStore::getString(std::string_view key) const { return cache_.getString(key); }

bool SqliteStore::hasKey(std::string_view key) const { return cache_.hasKey(key); }

void SqliteStore::setInt(std::string_view key, std::int32_t value) {
  save(key, value);
  cache_.setInt(key, value);
}

void SqliteStore::setFloat(std::string_view key, float value) {
  save(key, value);
  cache_.setFloat(key, value);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  save(key, std::string(value));
  cache_.setString(key, value);
}

void SqliteStore::remove(std::string_view key) {
  save(key, std::nullopt);
  cache_.remove(key);
}

// --- Writing -----------------------------------------------------------------

void SqliteStore::save(std::string_view key, std::optional<Value> value) {
  if (inBatch()) {
    pending_.push_back({std::string(key), std::move(value)});
    return;
  }
  const int code = writeOne(key, value);
  report(code == SQLITE_OK ? std::nullopt : std::optional(failureOf(code)), inQuotes(key));
}

SqliteStore::Failure SqliteStore::failureOf(int code) const {
  sqlite3* db = db_.get();
  const int error = sqlite3_system_errno(db);
  std::string_view brief = "the file could not be written";
  if ((code & 0xff) == SQLITE_FULL || error == ENOSPC || error == EDQUOT)
    brief = "disk full";
  else if ((code & 0xff) == SQLITE_READONLY || error == EROFS || error == EACCES)
    brief = "the data folder is read-only";
  else if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
    brief = "the file is in use";
  return {sqlite::reason(db, code), brief};
}

// SQLITE_OK when the statement ran.
int SqliteStore::writeOne(std::string_view key, const std::optional<Value>& value) {
  sqlite3_stmt* statement = value ? upsert_.get() : delete_.get();
  bindText(statement, 1, key);
  if (value) {
    const auto kind = std::visit(
        [statement](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>) {
            sqlite3_bind_int(statement, 3, v);
            return kInt;
          } else if constexpr (std::is_same_v<T, float>) {
            sqlite3_bind_double(statement, 3, v);
            return kFloat;
          } else {
            bindText(statement, 3, v);
            return kText;
          }
        },
        *value);
    bindText(statement, 2, kind);
  }
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// One transaction: every write reaches the file, or none does. Returns why
// not when none did.
std::optional<SqliteStore::Failure> SqliteStore::writeTogether(const std::vector<Pending>& writes) {
  sqlite3* db = db_.get();
  // IMMEDIATE takes the write lock now, so a busy file fails here, not halfway.
  int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const Pending& write : writes) {
    if (code != SQLITE_OK) break;
    code = writeOne(write.key, write.value);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return std::nullopt;
  Failure why = failureOf(code);
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return why;
}

void SqliteStore::openBatch(int depth) {
  cache_.openBatch(depth);
  marks_.push_back(pending_.size());
}

void SqliteStore::closeBatch(int depth, bool keep) {
  cache_.closeBatch(depth, keep);
  const std::size_t mark = marks_.back();
  marks_.pop_back();
  if (!keep) pending_.resize(mark);
  if (depth > 0 || pending_.empty()) return;
  const std::vector<Pending> writes = std::exchange(pending_, {});
  std::string keys;
  for (const Pending& write : writes) keys += (keys.empty() ? "" : ", ") + inQuotes(write.key);
  report(writeTogether(writes), keys);
}

// The running game keeps the values either way; a failure is reported once
// until writes succeed again, so a full disk does not flood the log (or
// the player's screen).
void SqliteStore::report(const std::optional<Failure>& failure, const std::string& keys) {
  if (!failure) {
    failing_ = false;
    if (onSaved_) onSaved_();
    return;
  }
  if (!failing_) {
    log_.line("progress store ", file_.string(), ": could not save ", keys, ": ", failure->reason,
              "; changes are kept for this run only");
    ++streaks_;
    why_ = failure->brief;
  }
  failing_ = true;
}

} // namespace platform
