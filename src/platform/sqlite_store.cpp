#include "platform/sqlite_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <system_error>
#include <unistd.h>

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
// Another copy of the game may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;

StoreFault faultOf(int code) {
  switch (code & 0xff) {
  case SQLITE_NOTADB:
  case SQLITE_CORRUPT: return StoreFault::Damaged;
  case SQLITE_READONLY: return StoreFault::Unwritable;
  default: return StoreFault::Unreadable;
  }
}

// SQLite's words, plus the system's when the failure came from the OS.
std::string reason(sqlite3* db, int code) {
  if (db == nullptr) return sqlite3_errstr(code);
  std::string text = sqlite3_errmsg(db);
  if (const int error = sqlite3_system_errno(db); error != 0) {
    text += " (" + std::generic_category().message(error) + ")";
  }
  return text;
}

[[noreturn]] void fail(sqlite3* db, int code) { throw StoreError(faultOf(code), reason(db, code)); }

detail::Db openDb(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  detail::Db db(raw);
  if (code != SQLITE_OK) fail(db.get(), code);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

void exec(sqlite3* db, const char* sql) {
  if (const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) {
    fail(db, code);
  }
}

detail::Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  detail::Statement statement(raw);
  if (code == SQLITE_ERROR) {
    // A readable database whose tables are not the store's own.
    throw StoreError(StoreFault::Damaged,
                     std::string("not laid out as a progress store (") + sqlite3_errmsg(db) + ")");
  }
  if (code != SQLITE_OK) fail(db, code);
  return statement;
}

std::string_view columnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// The page check reports on several lines, under a heading naming the schema.
std::string oneLine(std::string_view report) {
  constexpr std::string_view heading = "*** in database main ***\n";
  if (report.starts_with(heading)) report.remove_prefix(heading.size());
  std::string line;
  for (const char c : report) {
    if (c == '\n') {
      line += "; ";
    } else {
      line += c;
    }
  }
  return line;
}

// Also the first read of every page a store uses, so damage shows here.
void checkIntact(sqlite3* db) {
  const auto check = prepare(db, "PRAGMA quick_check(1)");
  const int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) fail(db, code);
  if (const auto verdict = columnText(check.get(), 0); verdict != "ok") {
    throw StoreError(StoreFault::Damaged, "page check failed: " + oneLine(verdict));
  }
}

bool hasEntries(sqlite3* db) {
  const auto query =
      prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'entries'");
  const int code = sqlite3_step(query.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) fail(db, code);
  return code == SQLITE_ROW;
}

SqliteStore::Entries load(sqlite3* db, const fs::path& file, const engine::Log& log) {
  SqliteStore::Entries entries;
  const auto rows = prepare(db, kSelectAll);
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key(columnText(rows.get(), 0));
    const auto kind = columnText(rows.get(), 1);
    if (kind == kInt) {
      entries.insert_or_assign(std::move(key), sqlite3_column_int(rows.get(), 2));
    } else if (kind == kFloat) {
      // SQLite keeps a NaN as NULL.
      const bool nan = sqlite3_column_type(rows.get(), 2) == SQLITE_NULL;
      const float value = nan ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(sqlite3_column_double(rows.get(), 2));
      entries.insert_or_assign(std::move(key), value);
    } else if (kind == kText) {
      entries.insert_or_assign(std::move(key), std::string(columnText(rows.get(), 2)));
    } else {
      log.line("progress store ", file.string(), ": ignoring \"", key, "\" of unknown type \"",
               kind, "\"");
    }
  }
  if (code != SQLITE_DONE) fail(db, code);
  return entries;
}

// Saving needs the folder too: the rollback journal of every write is made there.
void checkFolderWritable(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    throw StoreError(StoreFault::Unwritable, "its folder cannot be written (" +
                                                 std::generic_category().message(errno) + ")");
  }
}

void checkFileWritable(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw StoreError(StoreFault::Unwritable, "the file is read-only");
  }
}

void checkNotFolder(const fs::path& file) {
  std::error_code error;
  if (fs::is_directory(file, error)) {
    throw StoreError(StoreFault::Unreadable, "it is a folder, not a file");
  }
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
  checkNotFolder(file_);
  checkFolderWritable(file_);
  db_ = openDb(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  checkIntact(db_.get());
  checkFileWritable(db_.get());
  // Read before writing anything, so that a file that is not a store stays untouched.
  if (hasEntries(db_.get())) putAll(cache_, load(db_.get(), file_, log_));
  // FULL syncs every commit: a write is on disk when it returns.
  exec(db_.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
  exec(db_.get(), kCreateTable);
  upsert_ = prepare(db_.get(), kUpsert, SQLITE_PREPARE_PERSISTENT);
}

SqliteStore::Entries SqliteStore::readAll(const fs::path& file, const engine::Log& log) {
  checkNotFolder(file);
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  const auto db = openDb(file, SQLITE_OPEN_READONLY);
  checkIntact(db.get());
  return hasEntries(db.get()) ? load(db.get(), file, log) : Entries{};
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
              "\": ", reason(db_.get(), code), "; changes are kept for this run only");
  }
  failing_ = true;
}

} // namespace platform
