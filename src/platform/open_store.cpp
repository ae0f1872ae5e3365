/*
 * Opens the progress store at a path and falls back by kind of failure, so each StoreError met on
 * the way still yields a store to play with. openStore makes the folder, tries SqliteStore on the
 * file, and lets the error's fault choose: a damaged file is renamed and a fresh one started, an
 * unwritable one is read into memory, an unreadable one stays where it is. The result carries the
 * store, a message (empty when the first open worked) and a flag that is true only when
 * SqliteStore holds the file.
 */
#include "platform/open_store.h"

#include "platform/sqlite_store.h"

#include <ctime>
#include <fmt/format.h>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotSaved = "changes in this run will not be saved";

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// <file>.corrupt-YYYYMMDD-HHMMSS, numbered when that name is already taken.
fs::path asideName(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + timestamp();
  fs::path candidate = base;
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling link also counts as taken. Names
  // run base, base-2, base-3; a failed lookup counts as free and ends the loop.
  for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// The rollback journal belongs to the damaged file and goes with it.
std::error_code moveAside(const fs::path& file, const fs::path& aside) {
  std::error_code error;
  // The main file moves first: if that fails, nothing has been renamed and the caller can say it
  // is untouched.
  fs::rename(file, aside, error);
  if (error) return error;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    std::error_code ignored;
    // The suffix goes after the new name, because SQLite looks for these files beside the database
    // under its full name.
    if (fs::exists(companion, ignored)) fs::rename(companion, aside.string() + suffix, ignored);
  }
  return {};
}

OpenedStore inMemory(std::string message, const SqliteStore::Entries& saved = {}) {
  auto store = std::make_unique<engine::MemoryStore>();
  putAll(*store, saved);
  return {std::move(store), std::move(message), false};
}

OpenedStore replaceDamaged(const fs::path& file, const std::string& reason,
                           const engine::Log& log) {
  const fs::path aside = asideName(file);
  if (const auto error = moveAside(file, aside)) {
    return inMemory(fmt::format("progress store {} is damaged ({}) and could not be moved aside "
                                "({}); it is left untouched, and {}",
                                file.string(), reason, error.message(), kNotSaved));
  }
  std::string message = fmt::format("progress store {} is damaged ({}); moved it to {} and started "
                                    "a fresh one",
                                    file.string(), reason, aside.string());
  try {
    // Braces evaluate left to right, so when the constructor throws, message has not been moved
    // from and the handler can still quote it.
    return {std::make_unique<SqliteStore>(file, log), std::move(message), true};
  } catch (const StoreError& error) {
    return inMemory(fmt::format("{}, which failed too ({}); {}", message, error.what(), kNotSaved));
  }
}

// The saved progress still plays; only this run's changes are lost.
OpenedStore readOnlyCopy(const fs::path& file, const std::string& reason) {
  std::error_code error;
  // With no file there is no progress to read, so the failure was in creating it.
  if (!fs::exists(file, error)) {
    return inMemory(
        fmt::format("cannot create progress store {} ({}); {}", file.string(), reason, kNotSaved));
  }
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
  // A bare file name has no folder to create.
  if (file.has_parent_path()) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) {
      return inMemory(fmt::format("cannot create the data folder {} ({}); {}",
                                  file.parent_path().string(), error.message(), kNotSaved));
    }
  }
  try {
    return {std::make_unique<SqliteStore>(file, log), {}, true};
  } catch (const StoreError& error) {
    switch (error.fault()) {
    case StoreFault::Damaged: return replaceDamaged(file, error.what(), log);
    case StoreFault::Unwritable: return readOnlyCopy(file, error.what());
    // Leaves the switch for the in-memory store below; the file is neither renamed nor read.
    case StoreFault::Unreadable: break;
    }
    return inMemory(fmt::format("cannot open progress store {} ({}); it is left untouched; "
                                "playing without saved progress, and {}",
                                file.string(), error.what(), kNotSaved));
  }
}

} // namespace platform
