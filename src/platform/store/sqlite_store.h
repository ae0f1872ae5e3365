#pragma once
// The progress store kept in an SQLite file. Reads come from a copy held in
// memory (the map reads its keys every frame); every write goes to the file
// first and is on disk when the call returns.
#include "engine/log.h"
#include "engine/store.h"
#include "platform/store/folder_lock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Why a store file could not be used; openStore decides what each one means.
enum class StoreFault {
  Damaged,    // not a database, damaged pages, or not laid out as a store
  Unreadable, // missing rights, a folder in its place, locked by another program
  Unwritable, // readable, but changes cannot be saved
  // A write was cut off (a crash left its journal) and this connection
  // may not roll it back: read through a PrivateCopy.
  Interrupted,
  InUse, // its folder is held by a store command, or by a running game
};

class StoreError : public std::runtime_error {
public:
  StoreError(StoreFault fault, const std::string& reason)
      : std::runtime_error(reason), fault_(fault) {}
  StoreFault fault() const { return fault_; }

private:
  StoreFault fault_;
};

namespace detail {
struct CloseDb {
  void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const;
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
} // namespace detail

class SqliteStore final : public engine::Store {
public:
  using Entries = std::map<std::string, Value, std::less<>>;

  // Opens the store in `file`, creating it when absent. Throws StoreError
  // when the file cannot serve as the store; the file is left as it was.
  // Later write failures are reported on `log`. The game shares the folder
  // with other copies of itself; a store command changing the progress
  // takes it Alone, so that it never writes under a running game (InUse).
  explicit SqliteStore(std::filesystem::path file, engine::Log log = {},
                       FolderLock::Mode folder = FolderLock::Mode::Shared);

  std::int32_t getInt(std::string_view key, std::int32_t absent = 0) const override;
  float getFloat(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  Entries all() const override { return cache_.all(); }
  // Takes a key out, durably (support tools: the game never deletes one).
  void remove(std::string_view key);

  const std::filesystem::path& file() const { return file_; }
  // False when the last write (or batch) did not reach the file.
  bool saved() const { return !failing_; }
  SaveFailures saveFailures() const override { return {streaks_, why_}; }
  // Called after each write (or batch) that reached the file: a browser
  // copies the file to its lasting storage then.
  void setOnSaved(std::function<void()> saved) { onSaved_ = std::move(saved); }

  // Every entry of a store file, read without creating or changing anything
  // (a missing file is an empty store). After a crash the file's leftover
  // journal is rolled back on a private copy, so what was committed is
  // read. Throws StoreError.
  static Entries readAll(const std::filesystem::path& file, const engine::Log& log = {});

private:
  // A write waiting for its batch to end; no value: the key is removed.
  struct Pending {
    std::string key;
    std::optional<Value> value;
  };

  void openBatch(int depth) override;
  void closeBatch(int depth, bool keep) override;
  void save(std::string_view key, std::optional<Value> value);
  // Why a write did not reach the file: SQLite's words and the few the
  // player is shown.
  struct Failure {
    std::string reason;
    std::string_view brief;
  };
  int writeOne(std::string_view key, const std::optional<Value>& value);
  Failure failureOf(int code) const;
  std::optional<Failure> writeTogether(const std::vector<Pending>& writes);
  void report(const std::optional<Failure>& failure, const std::string& keys);

  std::filesystem::path file_;
  engine::Log log_;
  std::optional<FolderLock> folder_; // let go after the file is closed
  detail::Db db_;
  detail::Statement upsert_;
  detail::Statement delete_;
  engine::MemoryStore cache_;
  std::vector<Pending> pending_;
  std::vector<std::size_t> marks_; // pending_'s size when each open batch began
  bool failing_ = false;
  int streaks_ = 0;
  std::string_view why_;
  std::function<void()> onSaved_;
};

// Writes every entry into `store` (seeds a fallback store with saved progress).
void putAll(engine::Store& store, const SqliteStore::Entries& entries);

} // namespace platform
