/*
 * Interprets the arguments of the two level commands, settles which folder they mean and passes
 * the work to the level tools, whose result becomes the exit code. An empty folder argument stands
 * for the game's own Levels folder.
 */
#include "app/level_commands.h"

#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/level_tools.h"
#include "app/numbers.h"
#include "engine/resources.h"

namespace app {
namespace {

std::filesystem::path levelsDirOr(const std::string& dir) {
  return dir.empty() ? engine::FolderResources::defaultRoot() / "Levels"
                     : std::filesystem::path(dir);
}

// The range is checked before the cast, so a number too big for an int is refused and not cut down
// to some other level.
std::optional<int> asNumber(std::string_view s) {
  const auto n = readWhole(s);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*n);
}

} // namespace

int levelInfoCommand(const std::string& levelOrFile, const std::string& levelsDir,
                     std::ostream& out) {
  // A plain number is tried first: "31" is level 31 of the levels folder, whereas "work/31" is the
  // file 31 in work, and levelsDir then plays no part.
  if (auto n = asNumber(levelOrFile)) return levelInfo(*n, levelsDirOr(levelsDir), out);
  // A level file: its folder holds the numbered files, its name is the number.
  const std::filesystem::path file(levelOrFile);
  const auto n = asNumber(file.filename().string());
  if (!n) {
    out << nlohmann::json{{"error", "'" + levelOrFile +
                                        "' is neither a level number nor a level file named by "
                                        "its number"},
                          {"line", 0}}
               .dump()
        << '\n';
    return 1;
  }
  const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return levelInfo(*n, dir, out);
}

int checkLevelsCommand(const std::string& levelsDir, bool strict, std::ostream& out) {
  return checkLevels(levelsDirOr(levelsDir), out, strict);
}

} // namespace app
