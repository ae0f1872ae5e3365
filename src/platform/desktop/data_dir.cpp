/*
 * Works out the folders for the player's files from the environment, falling back to the home
 * directory and then to a relative folder. A folder given by the caller overrides this and takes
 * data, configuration and state together. Nothing here creates a folder; the functions only build
 * paths, and readPlace looks at what exists.
 */
#include "platform/desktop/data_dir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The XDG rules ignore a relative or empty value.
fs::path absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

// HOME wins over the password database, so a user can redirect it; an empty path means neither
// gave a home.
fs::path homeDir() {
  if (auto home = absoluteEnv("HOME"); !home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

// $VARIABLE/brickbreaker, else HOME/fallback/brickbreaker.
fs::path xdgDir(const char* variable, const fs::path& fallback) {
  if (auto dir = absoluteEnv(variable); !dir.empty()) return dir / "brickbreaker";
  if (auto home = homeDir(); !home.empty()) return home / fallback / "brickbreaker";
  // No home at all (a bare service account): keep the files beside the caller.
  return fs::path("brickbreaker-data");
}

} // namespace

fs::path defaultDataDir() { return xdgDir("XDG_DATA_HOME", fs::path(".local") / "share"); }
fs::path defaultConfigDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }
fs::path defaultStateDir() { return xdgDir("XDG_STATE_HOME", fs::path(".local") / "state"); }

PlayerFolders playerFolders(const std::string& givenDataDir) {
  const fs::path data = dataDirOr(givenDataDir);
  if (!givenDataDir.empty()) return {data, data, data, false};
  return {data, defaultConfigDir(), defaultStateDir(), true};
}

fs::path readPlace(const fs::path& now, const fs::path& before) {
  std::error_code error;
  // The link itself is looked at, so a dangling one still counts as present. A failed look is not
  // not_found either, so `now` is kept.
  if (fs::symlink_status(now, error).type() != fs::file_type::not_found) return now;
  if (fs::symlink_status(before, error).type() != fs::file_type::not_found) return before;
  return now;
}

fs::path dataDirOr(const std::string& given) {
  return given.empty() ? defaultDataDir() : fs::path(given);
}

fs::path storeFile(const fs::path& dataDir) { return dataDir / "progress.db"; }

} // namespace platform
