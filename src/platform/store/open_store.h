#pragma once
// Opens the player's progress store and keeps the game playable when the
// file cannot be used: a damaged file is moved aside (never overwritten or
// emptied) and a fresh one started; a file that cannot be opened or written
// is left alone and the run goes on with a store in memory.
#include "engine/log.h"
#include "engine/store.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

struct OpenedStore {
  std::unique_ptr<engine::Store> store; // never null
  std::string message;                  // one line naming the file and the problem, or empty
  bool persistent = false;              // whether changes reach the file
};

// Creates the file's folder when needed. `log` receives the store's later
// problems, such as a write that failed.
OpenedStore openStore(const std::filesystem::path& file, const engine::Log& log = {});

} // namespace platform
