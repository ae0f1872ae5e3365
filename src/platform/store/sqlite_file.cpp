/*
 * Opens SQLite files with shared settings, checks them before use, and moves damaged ones aside. A
 * failing SQLite call hands its result code to fail(), which sorts it with faultOf(), words it
 * with reason() and throws StoreError. Connections and statements get their owner before the code
 * is looked at, so a throw still frees them. The functions that make folders or move files report
 * failure in what they return instead of throwing, so that the caller can go on without the file.
 */
#include "platform/store/sqlite_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "platform/desktop/plain_file.h"

namespace platform::sqlite {

namespace fs = std::filesystem;

namespace {

// Another copy of the game may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;

// The rollback case needs the extended code, so it is tested before the mask: 776 & 0xff is 8,
// plain SQLITE_READONLY, which would come out as Unwritable.
StoreFault faultOf(int code) {
  if (code == SQLITE_READONLY_ROLLBACK) return StoreFault::Interrupted;
  switch (code & 0xff) {
  case SQLITE_NOTADB:
  case SQLITE_CORRUPT: return StoreFault::Damaged;
  case SQLITE_READONLY: return StoreFault::Unwritable;
  default: return StoreFault::Unreadable;
  }
}

// The page check reports on several lines, under a heading naming the schema.
std::string oneLine(std::string_view report) {
  // With the heading gone, "a\nb" becomes "a; b".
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

// Local time, 15 characters, so it fits the buffer. It can repeat within a second or when the
// clocks go back; asideName() numbers the name then.
std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path asideName(const fs::path& file, std::string_view label) {
  const std::string base = file.string() + "." + std::string(label) + "-" + timestamp();
  fs::path candidate = base;
  std::error_code error;
  // symlink_status does not follow links, so a dangling link also counts as taken. The names tried
  // are base, base-2, base-3 and so on.
  for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

} // namespace

// Reads the connection's last error, so call it before anything else uses `db`. Without a
// connection only the code's general text is left.
std::string reason(sqlite3* db, int code) {
  if (db == nullptr) return sqlite3_errstr(code);
  std::string text = sqlite3_errmsg(db);
  if (const int error = sqlite3_system_errno(db); error != 0) {
    text += " (" + std::generic_category().message(error) + ")";
  }
  return text;
}

void fail(sqlite3* db, int code) { throw StoreError(faultOf(code), reason(db, code)); }

namespace {

detail::Db openName(const char* name, int flags) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(name, &raw, flags, nullptr);
  // SQLite usually hands back a connection even when opening fails; it holds the error text and
  // still has to be closed.
  detail::Db db(raw);
  if (code != SQLITE_OK) fail(db.get(), code);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

} // namespace

detail::Db open(const fs::path& file, int flags) {
  // SQLite built with URI names takes "file:..." as a URI, whatever the
  // flags say; an absolute path starts with '/' and is only ever a path.
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  if (error) throw StoreError(StoreFault::Unreadable, "no absolute path (" + error.message() + ")");
  return openName(absolute.c_str(), flags);
}

// Skips open(), whose absolute path would turn ":memory:" into the name of a real file. The
// database vanishes with its connection.
detail::Db openInMemory() {
  return openName(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void exec(sqlite3* db, const char* sql) {
  if (const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) {
    fail(db, code);
  }
}

// Synchronous belongs to the connection, so each one that writes needs this call. Leaving WAL mode
// changes the file itself, so run the checks first.
void makeDurable(sqlite3* db) {
  exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
}

detail::Statement prepare(sqlite3* db, const char* sql, const char* layout, unsigned flags) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  detail::Statement statement(raw);
  // Only the plain SQLITE_ERROR counts as a wrong layout; a busy or unreadable file keeps its own
  // fault.
  if (code == SQLITE_ERROR && layout != nullptr) {
    throw StoreError(StoreFault::Damaged,
                     std::string("not laid out as ") + layout + " (" + sqlite3_errmsg(db) + ")");
  }
  if (code != SQLITE_OK) fail(db, code);
  return statement;
}

// The view points into SQLite's memory and holds only until the row's statement is stepped, reset
// or finalized. Text is fetched before its length, so that the bytes counted are those of the
// UTF-8 form. NULL gives an empty view.
std::string_view columnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// The check stops at its first problem and answers with a row either way: "ok" or the problem. No
// row means the check itself failed.
void checkIntact(sqlite3* db, const char* layout) {
  const auto check = prepare(db, "PRAGMA quick_check(1)", layout);
  const int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) fail(db, code);
  if (const auto verdict = columnText(check.get(), 0); verdict != "ok") {
    throw StoreError(StoreFault::Damaged, "page check failed: " + oneLine(verdict));
  }
}

// SQLite may quietly open a write-protected file read-only although writing was asked for, so a
// successful open proves nothing.
void checkFileWritable(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw StoreError(StoreFault::Unwritable, "the file is read-only");
  }
}

void checkFolderWritable(const fs::path& file) {
  // A bare file name has no parent and lives in the current folder.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    throw StoreError(StoreFault::Unwritable, "its folder cannot be written (" +
                                                 std::generic_category().message(errno) + ")");
  }
}

void checkRegularFile(const fs::path& file) {
  if (auto what = notARegularFile(file)) {
    throw StoreError(StoreFault::Unreadable, "it is " + *what + ", not a file");
  }
  // SQLite finds the journal by this name and opens it unasked, so it is checked as well.
  const fs::path journal = file.string() + "-journal";
  if (auto what = notARegularFile(journal)) {
    throw StoreError(StoreFault::Unreadable,
                     "its journal " + journal.string() + " is " + *what + ", not a file");
  }
}

bool hasTable(sqlite3* db, std::string_view name, const char* layout) {
  const auto query =
      prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", layout);
  sqlite3_bind_text64(query.get(), 1, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int code = sqlite3_step(query.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) fail(db, code);
  return code == SQLITE_ROW;
}

// Looks at indexes, views and triggers too, so `own` must name those the game creates. With only
// "entries" allowed, a further table "users" is reported as: table "users". An empty database
// passes.
void checkOwnTables(sqlite3* db, std::initializer_list<std::string_view> own) {
  const auto query = prepare(db, "SELECT type, name FROM sqlite_master ORDER BY name");
  std::string foreign;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(query.get())) == SQLITE_ROW) {
    const std::string_view name = columnText(query.get(), 1);
    // SQLite's own tables and indexes (sequences, statistics, keys).
    if (name.starts_with("sqlite_")) continue;
    if (std::find(own.begin(), own.end(), name) != own.end()) continue;
    foreign +=
        fmt::format("{}{} \"{}\"", foreign.empty() ? "" : ", ", columnText(query.get(), 0), name);
  }
  if (code != SQLITE_DONE) fail(db, code);
  if (!foreign.empty()) {
    throw StoreError(StoreFault::Damaged,
                     "it belongs to another program: it holds what the game never made (" +
                         foreign + ")");
  }
}

PrivateCopy::PrivateCopy(const fs::path& file) {
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  std::string pattern = ((error ? fs::path("/tmp") : temp) / "brickbreaker-read-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw StoreError(StoreFault::Unreadable, "no private folder to read a copy in (" +
                                                 std::generic_category().message(errno) + ")");
  }
  folder_ = pattern;
  file_ = folder_ / file.filename();
  // The journal keeps its name relative to the copy; otherwise SQLite would not find it and roll
  // back.
  for (const char* suffix : {"", "-journal"}) {
    const fs::path from = file.string() + suffix;
    if (!fs::exists(from, error)) continue;
    const fs::path to = file_.string() + suffix;
    // The copy is rolled back: it must be writable, whatever the original's rights.
    if (fs::copy_file(from, to, error)) {
      fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
      if (!error) continue;
    }
    // The text is saved before remove_all overwrites `error`. The cleanup is done here because a
    // constructor that throws never reaches its destructor.
    const std::string reason = error.message();
    fs::remove_all(folder_, error);
    throw StoreError(StoreFault::Unreadable,
                     "cannot copy " + from.string() + " to read it (" + reason + ")");
  }
}

PrivateCopy::~PrivateCopy() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

Transaction::Transaction(sqlite3* db) : db_(db) {
  // IMMEDIATE takes the write lock now, so a busy file fails here, not halfway.
  exec(db_, "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  // Not exec(): it could throw, and a throw while another error unwinds ends the program.
  if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  exec(db_, "COMMIT");
  // Cleared only after COMMIT worked; if it throws, the destructor still rolls back.
  open_ = false;
}

MovedAside moveAside(const fs::path& file, std::string_view label) {
  MovedAside moved{asideName(file, label), {}};
  fs::rename(file, moved.to, moved.error);
  // The companions stay beside a file that could not be moved, since a journal may be needed to
  // restore it.
  if (moved.error) return moved;
  // The rollback journal belongs to the damaged file and goes with it.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    std::error_code ignored;
    if (fs::exists(companion, ignored)) fs::rename(companion, moved.to.string() + suffix, ignored);
  }
  return moved;
}

std::optional<std::string> createFolder(const fs::path& file, std::string_view lost) {
  if (!file.has_parent_path()) return std::nullopt;
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  // Tests the error, not the result, which is false for a folder that already exists.
  if (!error) return std::nullopt;
  return fmt::format("cannot create the data folder {} ({}); {}", file.parent_path().string(),
                     error.message(), lost);
}

// On success the text already speaks of a fresh file, but creating it is left to the caller.
DamagedAside moveDamagedAside(const fs::path& file, std::string_view reason,
                              const Wording& wording) {
  const auto moved = moveAside(file);
  if (moved.error) {
    return {false,
            fmt::format("{} {} is damaged ({}) and could not be moved aside ({}); it is "
                        "left untouched, and {}",
                        wording.name, file.string(), reason, moved.error.message(), wording.lost)};
  }
  return {true, fmt::format("{} {} is damaged ({}); moved it to {} and started a fresh one",
                            wording.name, file.string(), reason, moved.to.string())};
}

// Continues a message ending in "started a fresh one", so `message` must have no full stop.
std::string freshFailed(std::string_view message, const StoreError& error, std::string_view lost) {
  return fmt::format("{}, which failed too ({}); {}", message, error.what(), lost);
}

} // namespace platform::sqlite
