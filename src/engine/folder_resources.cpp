#include "engine/resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef BRICKBREAKER_SOURCE_DIR
#define BRICKBREAKER_SOURCE_DIR "."
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Resources are addressed only below their root: absolute paths and ".."
// steps are refused so that a level name can never reach other files.
bool addressable(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return false;
  const fs::path relative(path);
  if (relative.has_root_path()) return false;
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  return true;
}

bool hidden(const fs::path& name) { return name.native().starts_with('.'); }

} // namespace

std::optional<std::string> FolderResources::text(std::string_view path) const {
  if (path.empty() || !addressable(path)) return std::nullopt;
  const fs::path file = root_ / fs::path(path);
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

// Only visible regular files count: editor and VCS leftovers such as
// ".gitkeep" or ".12.swp" are not resources.
int FolderResources::count(std::string_view folder) const {
  if (!addressable(folder)) return 0;
  std::error_code error;
  int files = 0;
  for (fs::directory_iterator it(root_ / fs::path(folder), error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    if (!hidden(it->path().filename()) && it->is_regular_file(ignored)) ++files;
  }
  return files;
}

fs::path FolderResources::defaultRoot() {
  if (const char* data = std::getenv("BRICKBREAKER_DATA"); data != nullptr && *data != '\0') {
    return data;
  }
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    fs::path installed = (exe.parent_path() / ".." / "share" / "brickbreaker").lexically_normal();
    if (fs::is_directory(installed / "Levels", error)) return installed;
  }
  return BRICKBREAKER_SOURCE_DIR;
}

void MemoryResources::put(std::string path, std::string text) {
  texts_.insert_or_assign(std::move(path), std::move(text));
}

std::optional<std::string> MemoryResources::text(std::string_view path) const {
  if (!addressable(path)) return std::nullopt;
  const auto it = texts_.find(path);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

int MemoryResources::count(std::string_view folder) const {
  if (!addressable(folder)) return 0;
  while (folder.ends_with('/')) folder.remove_suffix(1);
  std::string prefix(folder);
  if (!prefix.empty()) prefix += '/';
  int files = 0;
  for (auto it = texts_.lower_bound(prefix); it != texts_.end() && it->first.starts_with(prefix);
       ++it) {
    const std::string_view name = std::string_view(it->first).substr(prefix.size());
    if (!name.empty() && name.find('/') == std::string_view::npos) ++files;
  }
  return files;
}

} // namespace engine
