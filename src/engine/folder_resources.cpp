#include "engine/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// Where the install puts the data, from the program's folder (the build
// says; this is Debian's layout for games).
#ifndef BB_DATA_FROM_PROGRAM
#define BB_DATA_FROM_PROGRAM "../share/games/brickbreaker"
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

namespace {

bool holdsData(const fs::path& dir) {
  std::error_code error;
  return !dir.empty() && fs::is_directory(dir / "Levels", error);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

} // namespace

fs::path findDataRoot(const DataSearch& s) {
  if (!s.override.empty()) return s.override;
  const fs::path exeDir = s.exe.parent_path();
  // A program run where it was built reads the sources being edited, even
  // when a copy of the game is installed on the machine as well.
  if (sameFolder(exeDir, s.buildDir) && holdsData(s.sourceDir)) return s.sourceDir;
  const fs::path besideExe =
      exeDir.empty() ? fs::path() : (exeDir / s.fromProgram).lexically_normal();
  if (holdsData(besideExe)) return besideExe;
  const std::string dirs = s.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : s.xdgDataDirs;
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const fs::path dir = dirs.substr(at, end - at);
    // The XDG rules ignore relative entries. Debian keeps games' data in
    // share/games; other layouts straight in share.
    if (dir.is_absolute()) {
      for (const fs::path& root : {dir / "games" / "brickbreaker", dir / "brickbreaker"})
        if (holdsData(root)) return root;
    }
    at = end + 1;
  }
  return besideExe.empty() ? s.sourceDir : besideExe;
}

fs::path FolderResources::defaultRoot() {
  DataSearch search;
  if (const char* data = std::getenv("BRICKBREAKER_DATA")) search.override = data;
  if (const char* dirs = std::getenv("XDG_DATA_DIRS")) search.xdgDataDirs = dirs;
  std::error_code error;
#ifdef __EMSCRIPTEN__
  // Under node the program is the script node runs, not node itself.
  search.exe = emscripten_run_script_string("typeof process == 'object' ? process.argv[1] : ''");
#else
  search.exe = fs::read_symlink("/proc/self/exe", error);
#endif
  search.fromProgram = BB_DATA_FROM_PROGRAM;
  // The build folder names the sources it was made from; an installed
  // program's folder holds no such file.
  const fs::path exeDir = search.exe.parent_path();
  if (std::ifstream sources{exeDir / "brickbreaker-sources"}; sources) {
    std::string line;
    if (std::getline(sources, line) && !line.empty()) {
      search.buildDir = exeDir;
      search.sourceDir = line;
    }
  }
  return findDataRoot(search);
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
