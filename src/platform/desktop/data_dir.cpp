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

fs::path homeDir() {
  if (auto home = absoluteEnv("HOME"); !home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

} // namespace

fs::path defaultDataDir() {
  if (auto data = absoluteEnv("XDG_DATA_HOME"); !data.empty()) return data / "brickbreaker";
  if (auto home = homeDir(); !home.empty()) return home / ".local" / "share" / "brickbreaker";
  // No home at all (a bare service account): keep the data beside the caller.
  return fs::path("brickbreaker-data");
}

fs::path dataDirOr(const std::string& given) {
  return given.empty() ? defaultDataDir() : fs::path(given);
}

fs::path storeFile(const fs::path& dataDir) { return dataDir / "progress.db"; }

} // namespace platform
