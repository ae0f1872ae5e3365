/*
 * Opens the progress store at a path and answers a StoreError with a store the game can still play
 * on. openStore() makes the folder and tries SqliteStore; the fault it throws then picks the way
 * on. Damage leads to replaceDamaged(), a file that cannot be written to readOnlyCopy(), and the
 * rest to an empty store. inMemory() builds these fallbacks and marks them as not persistent.
 */
#include "platform/store/open_store.h"

#include "platform/store/sqlite_file.h"
#include "platform/store/sqlite_store.h"

#include <fmt/format.h>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotSaved = "changes in this run will not be saved";
constexpr sqlite::Wording kWording{"progress store", kNotSaved};

// Without `saved` the store starts empty. The false in the result tells the caller that changes do
// not reach the file.
OpenedStore inMemory(std::string message, const SqliteStore::Entries& saved = {}) {
  auto store = std::make_unique<engine::MemoryStore>();
  putAll(*store, saved);
  return {std::move(store), std::move(message), false};
}

OpenedStore replaceDamaged(const fs::path& file, const std::string& reason,
                           const engine::Log& log) {
  return sqlite::replaceDamaged<OpenedStore>(
      file, reason, kWording, [&] { return std::make_unique<SqliteStore>(file, log); },
      [](std::string message) { return inMemory(std::move(message)); });
}

// The saved progress still plays; only this run's changes are lost.
OpenedStore readOnlyCopy(const fs::path& file, const std::string& reason) {
  std::error_code error;
  if (!fs::exists(file, error)) {
    return inMemory(
        fmt::format("cannot create progress store {} ({}); {}", file.string(), reason, kNotSaved));
  }
  // readAll() opens its own read-only connection and can fail as well; the run then starts empty
  // and the message gives this second reason.
  try {
    return inMemory(fmt::format("cannot save to progress store {} ({}); playing with the saved "
                                "progress, but {}",
                                file.string(), reason, kNotSaved),
                    SqliteStore::readAll(file));
  } catch (const StoreError& error) {
    return inMemory(fmt::format("cannot use progress store {} ({}); {}", file.string(),
                                error.what(), kNotSaved));
  }
}

} // namespace

OpenedStore openStore(const fs::path& file, const engine::Log& log) {
  if (auto problem = sqlite::createFolder(file, kNotSaved)) return inMemory(std::move(*problem));
  try {
    // The constructor checks and loads the whole file, so a bad one throws here, before the game
    // holds the store.
    return {std::make_unique<SqliteStore>(file, log), {}, true};
  } catch (const StoreError& error) {
    switch (error.fault()) {
    case StoreFault::Damaged: return replaceDamaged(file, error.what(), log);
    case StoreFault::Unwritable: return readOnlyCopy(file, error.what());
    // Only a read-only file keeps this read-write connection from rolling
    // back a cut-off write.
    case StoreFault::Interrupted:
      return readOnlyCopy(file, "the file is read-only and a write to it was cut off");
    case StoreFault::Unreadable:
    case StoreFault::InUse: break;
    }
    return inMemory(fmt::format("cannot open progress store {} ({}); it is left untouched; "
                                "playing without saved progress, and {}",
                                file.string(), error.what(), kNotSaved));
  }
}

} // namespace platform
