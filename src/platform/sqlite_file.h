#pragma once
// The steps every SQLite file of the game goes through: opened with the same
// settings, checked page by page before anything is written, a failure sorted
// into damage or missing rights, and a damaged file moved aside with its bytes
// unchanged. Failures throw StoreError, whose text names the reason.
#include "platform/sqlite_store.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::sqlite {

// With extended result codes and a wait for another copy of the game.
detail::Db open(const std::filesystem::path& file, int flags);

// Fixed SQL that takes no values (schema, pragmas, transactions).
void exec(sqlite3* db, const char* sql);

// When `layout` is given, SQL the file cannot run (a missing table or
// column) means the file is not laid out as `layout`: it counts as damaged.
detail::Statement prepare(sqlite3* db, const char* sql, const char* layout = nullptr,
                          unsigned flags = 0);

// SQLite's words, plus the system's when the failure came from the OS.
std::string reason(sqlite3* db, int code);
[[noreturn]] void fail(sqlite3* db, int code);

// Also the first read of every page, so damage shows here.
void checkIntact(sqlite3* db);
void checkFileWritable(sqlite3* db);
// Saving needs the folder too: the rollback journal of every write is made there.
void checkFolderWritable(const std::filesystem::path& file);
void checkNotFolder(const std::filesystem::path& file);

bool hasTable(sqlite3* db, std::string_view name);
std::string_view columnText(sqlite3_stmt* row, int column);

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
// <file>.corrupt-YYYYMMDD-HHMMSS, numbered when that name is taken.
MovedAside moveAside(const std::filesystem::path& file);

} // namespace platform::sqlite
