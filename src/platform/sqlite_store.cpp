#include "platform/sqlite_store.h"

#include "platform/sqlite_file.h"

#include <sqlite3.h>

#include <limits>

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
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";
// SQL the file cannot run means a database whose tables are not the store's own.
constexpr const char* kLayout = "a progress store";

SqliteStore::Entries load(sqlite3* db, const fs::path& file, const engine::Log& log) {
  SqliteStore::Entries entries;
  const auto rows = sqlite::prepare(db, kSelectAll, kLayout);
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key(sqlite::columnText(rows.get(), 0));
    const auto kind = sqlite::columnText(rows.get(), 1);
    if (kind == kInt) {
      entries.insert_or_assign(std::move(key), sqlite3_column_int(rows.get(), 2));
    } else if (kind == kFloat) {
      // SQLite keeps a NaN as NULL.
      const bool nan = sqlite3_column_type(rows.get(), 2) == SQLITE_NULL;
      const float value = nan ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(sqlite3_column_double(rows.get(), 2));
      entries.insert_or_assign(std::move(key), value);
    } else if (kind == kText) {
      entries.insert_or_assign(std::move(key), std::string(sqlite::columnText(rows.get(), 2)));
    } else {
      log.line("progress store ", file.string(), ": ignoring \"", key, "\" of unknown type \"",
               kind, "\"");
    }
  }
  if (code != SQLITE_DONE) sqlite::fail(db, code);
  return entries;
}

} // namespace

void putAll(engine::Store& store, const SqliteStore::Entries& entries) {
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.setInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
  }
}

SqliteStore::SqliteStore(fs::path file, engine::Log log)
    : file_(std::move(file)), log_(std::move(log)) {
  sqlite::checkNotFolder(file_);
  sqlite::checkFolderWritable(file_);
  db_ = sqlite::open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite::checkIntact(db_.get(), kLayout);
  sqlite::checkFileWritable(db_.get());
  // Read before writing anything, so that a file that is not a store stays untouched.
  if (sqlite::hasTable(db_.get(), "entries", kLayout)) putAll(cache_, load(db_.get(), file_, log_));
  // FULL syncs every commit: a write is on disk when it returns.
  sqlite::makeDurable(db_.get());
  sqlite::exec(db_.get(), kCreateTable);
  upsert_ = sqlite::prepare(db_.get(), kUpsert, kLayout, SQLITE_PREPARE_PERSISTENT);
}

SqliteStore::Entries SqliteStore::readAll(const fs::path& file, const engine::Log& log) {
  sqlite::checkNotFolder(file);
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  const auto db = sqlite::open(file, SQLITE_OPEN_READONLY);
  sqlite::checkIntact(db.get(), kLayout);
  return sqlite::hasTable(db.get(), "entries", kLayout) ? load(db.get(), file, log) : Entries{};
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t absent) const {
  return cache_.getInt(key, absent);
}

float SqliteStore::getFloat(std::string_view key) const { return cache_.getFloat(key); }

std::string SqliteStore::getString(std::string_view key) const { return cache_.getString(key); }

bool SqliteStore::hasKey(std::string_view key) const { return cache_.hasKey(key); }

void SqliteStore::setInt(std::string_view key, std::int32_t value) {
  bindEntry(key, kInt);
  sqlite3_bind_int(upsert_.get(), 3, value);
  commit(key);
  cache_.setInt(key, value);
}

void SqliteStore::setFloat(std::string_view key, float value) {
  bindEntry(key, kFloat);
  sqlite3_bind_double(upsert_.get(), 3, value);
  commit(key);
  cache_.setFloat(key, value);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  bindEntry(key, kText);
  // An empty view may have no data pointer; SQLite would take that as NULL.
  sqlite3_bind_text64(upsert_.get(), 3, value.empty() ? "" : value.data(), value.size(),
                      SQLITE_STATIC, SQLITE_UTF8);
  commit(key);
  cache_.setString(key, value);
}

void SqliteStore::bindEntry(std::string_view key, std::string_view kind) {
  sqlite3_stmt* upsert = upsert_.get();
  sqlite3_bind_text64(upsert, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
  sqlite3_bind_text64(upsert, 2, kind.data(), kind.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The running game keeps the value either way; a failure is reported once
// until writes succeed again, so a full disk does not flood the log.
void SqliteStore::commit(std::string_view key) {
  sqlite3_stmt* upsert = upsert_.get();
  const int code = sqlite3_step(upsert);
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
  if (code == SQLITE_DONE) {
    failing_ = false;
    return;
  }
  if (!failing_) {
    log_.line("progress store ", file_.string(), ": could not save \"", key,
              "\": ", sqlite::reason(db_.get(), code), "; changes are kept for this run only");
  }
  failing_ = true;
}

} // namespace platform
