#pragma once
// The steps every SQLite file of the game goes through: opened with the same
// settings, checked page by page before anything is written, a failure sorted
// into damage or missing rights, and a damaged file moved aside with its bytes
// unchanged. Failures throw StoreError, whose text names the reason.
#include "platform/store/sqlite_store.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform::sqlite {

// With extended result codes and a wait for another copy of the game. The
// file is named by its absolute path, so that no name (one starting with
// "file:" or ":memory:") is ever read as anything but a file.
detail::Db open(const std::filesystem::path& file, int flags);
// A database of this run only.
detail::Db openInMemory();

// Fixed SQL that takes no values (schema, pragmas, transactions).
void exec(sqlite3* db, const char* sql);
// Every write is on disk when it returns: a rollback journal, full syncs.
void makeDurable(sqlite3* db);

// When `layout` is given, SQL the file cannot run (a missing table or
// column) means the file is not laid out as `layout`: it counts as damaged.
detail::Statement prepare(sqlite3* db, const char* sql, const char* layout = nullptr,
                          unsigned flags = 0);

// SQLite's words, plus the system's when the failure came from the OS.
std::string reason(sqlite3* db, int code);
[[noreturn]] void fail(sqlite3* db, int code);

// Also the first read of every page, so damage shows here. `layout` as for
// prepare().
void checkIntact(sqlite3* db, const char* layout = nullptr);
void checkFileWritable(sqlite3* db);
// Saving needs the folder too: the rollback journal of every write is made there.
void checkFolderWritable(const std::filesystem::path& file);
// A missing file, or a regular one (also through a link), with a regular
// journal if any: a named pipe would leave SQLite waiting for ever.
void checkRegularFile(const std::filesystem::path& file);

bool hasTable(sqlite3* db, std::string_view name, const char* layout = nullptr);
// A file holding tables (or views, indexes, triggers) other than `own` and
// SQLite's own belongs to another program: it counts as damaged, so that it
// is moved aside and never written into.
void checkOwnTables(sqlite3* db, std::initializer_list<std::string_view> own);
std::string_view columnText(sqlite3_stmt* row, int column);

// A copy of `file` and its leftover journal in a private folder (removed
// with the object), for reading what was committed when a write was cut
// off and the file itself must not or cannot be rolled back.
class PrivateCopy {
public:
  explicit PrivateCopy(const std::filesystem::path& file);
  ~PrivateCopy();
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  const std::filesystem::path& file() const { return file_; }

private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// Runs the statements between construction and commit() as one; rolls them
// back when left without commit() (a write that threw).
class Transaction {
public:
  explicit Transaction(sqlite3* db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

private:
  sqlite3* db_;
  bool open_ = true;
};

struct MovedAside {
  std::filesystem::path to;
  std::error_code error; // set when the file could not be moved
};

// Renames `file` (with its rollback journal) to
// <file>.<label>-YYYYMMDD-HHMMSS, numbered when that name is taken.
MovedAside moveAside(const std::filesystem::path& file, std::string_view label = "corrupt");

// How the lines for the player name a file, and what the run loses when the
// file cannot be used: {"progress store", "changes in this run will not be saved"}.
struct Wording {
  std::string_view name;
  std::string_view lost;
};

// Creates the folder `file` goes in; the line for the player when it cannot.
std::optional<std::string> createFolder(const std::filesystem::path& file, std::string_view lost);

// The lines of replaceDamaged(), which runs these.
struct DamagedAside {
  bool moved = false; // false: the file could not be moved and is left untouched
  std::string message;
};
DamagedAside moveDamagedAside(const std::filesystem::path& file, std::string_view reason,
                              const Wording& wording);
std::string freshFailed(std::string_view message, const StoreError& error, std::string_view lost);

// Moves a damaged `file` aside and starts a fresh one with `openFresh()`; when
// either step fails, the run goes on with `inMemory(message)`. `Opened` holds
// what `openFresh()` gives, the line for the player and whether it persists.
template <class Opened, class OpenFresh, class InMemory>
Opened replaceDamaged(const std::filesystem::path& file, std::string_view reason,
                      const Wording& wording, OpenFresh openFresh, InMemory inMemory) {
  auto aside = moveDamagedAside(file, reason, wording);
  if (!aside.moved) return inMemory(std::move(aside.message));
  try {
    return {openFresh(), std::move(aside.message), true};
  } catch (const StoreError& error) {
    return inMemory(freshFailed(aside.message, error, wording.lost));
  }
}

} // namespace platform::sqlite
