#pragma once
// Built-in text resources addressed by path ("Levels/12"), read from one
// resource root folder (the installed data folder or the source tree).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
  virtual ~Resources() = default;
  // The text of the resource, or nothing when there is none.
  virtual std::optional<std::string> text(std::string_view path) const = 0;
  // How many resources lie directly under the folder ("Levels").
  virtual int count(std::string_view folder) const = 0;
};

// Resources as plain files below a root folder: "Levels/12" is ROOT/Levels/12.
class FolderResources final : public Resources {
public:
  explicit FolderResources(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<std::string> text(std::string_view path) const override;
  int count(std::string_view folder) const override;
  const std::filesystem::path& root() const { return root_; }

  // The game's own resource root, found by findDataRoot for this program.
  static std::filesystem::path defaultRoot();

private:
  std::filesystem::path root_;
};

// What the search for the game's data folder looks at.
struct DataSearch {
  std::string override;            // $BRICKBREAKER_DATA: used as it is when set
  std::filesystem::path exe;       // the running program
  std::string xdgDataDirs;         // $XDG_DATA_DIRS; empty: /usr/local/share:/usr/share
  std::filesystem::path buildDir;  // where this program was built ...
  std::filesystem::path sourceDir; // ... and from which sources
  // Where the install puts the data, from the program's folder.
  std::filesystem::path fromProgram = "../share/games/brickbreaker";
};

// The first folder holding a Levels/ folder: the override; the source tree
// for a program run where it was built; EXE/fromProgram (an installed
// program, wherever its prefix); DIR/games/brickbreaker, then
// DIR/brickbreaker, for each of the XDG data folders. With none,
// EXE/fromProgram, so that what is missing is named where it was looked for.
std::filesystem::path findDataRoot(const DataSearch& search);

// Resources held in memory: tests put level texts here.
class MemoryResources final : public Resources {
public:
  void put(std::string path, std::string text);
  std::optional<std::string> text(std::string_view path) const override;
  int count(std::string_view folder) const override;

private:
  std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace engine
