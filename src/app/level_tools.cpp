/*
 * Loads levels with the game's own loader and reports on them as text for designers. Both commands
 * go through loadAsGame, which builds a throwaway runtime per level and hands back a plain copy of
 * what the loader held. levelInfo prints one such copy as JSON, while checkLevels lists the folder
 * first, loads the levels in ascending order and compares each with the ones before it. Problems
 * are printed as they are found and warnings are held back to the end, and the return value is the
 * exit code.
 */
#include "app/level_tools.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/level_folder.h"
#include "app/level_warnings.h"
#include "engine/runtime.h"
#include "levels/generator.h"
#include "levels/levels_manager.h"
#include "levels/reach.h"
#include "play/block_script.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// What the loader held after loading one level.
struct LoadedLevel {
  std::optional<levels::LevelError> error;
  int LevelNumber = 0, LimitLevel = 0, TargetStar1 = 0, TargetStar2 = 0, TargetStar3 = 0;
  int SumBricks = 0;
  levels::Grid matrix{};
};

// Loads level n through the game's own loader and field builder, on a
// runtime of its own with an in-memory store: the player's progress is
// never touched.
LoadedLevel loadAsGame(int n, const fs::path& levelsDir) {
  engine::Runtime rt;
  rt.setResources(std::make_unique<LevelFolder>(levelsDir));
  engine::GameObject& brick = rt.createTemplate("Brick");
  brick.add<Block_Script>();
  engine::GameObject& field = rt.create("Bricks");
  auto& loader = rt.create("LevelsManager").add<LevelsManager>();
  loader.brick = brick.handle();
  loader.parentBrick = field.handle();
  // GetLevel comes last because it needs the resources, the brick template and the parent field to
  // be in place.
  loader.GetLevel(n);

  // The loader belongs to rt and goes with it on return, so the results are copied out field by
  // field.
  LoadedLevel out;
  out.error = loader.loadError;
  out.LevelNumber = loader.LevelNumber;
  out.LimitLevel = loader.LimitLevel;
  out.TargetStar1 = loader.TargetStar1;
  out.TargetStar2 = loader.TargetStar2;
  out.TargetStar3 = loader.TargetStar3;
  out.SumBricks = loader.SumBricks;
  out.matrix = loader.matrix;
  return out;
}

std::string fileOf(int n, const fs::path& levelsDir) {
  return (levelsDir / std::to_string(n)).string();
}

// A file name that is a level number: decimal, no sign, no leading zero.
std::optional<int> levelNumberOf(const std::string& name) {
  // At most nine digits means 999999999 at the highest, which fits an int, so stoi cannot throw.
  // Refusing a leading zero also rules out "0" and keeps "7" and "07" from both counting as level
  // 7.
  if (name.empty() || name.size() > 9 || name.front() == '0') return std::nullopt;
  if (!std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  return std::stoi(name);
}

std::string problemLine(const std::string& file, const levels::LevelError& error) {
  if (error.line > 0) return file + ":" + std::to_string(error.line) + ": " + error.reason;
  return file + ": " + error.reason;
}

struct FolderListing {
  std::vector<int> levels;            // sorted
  std::vector<std::string> strangers; // file names that are not level numbers, sorted
};

// Visible regular files only, as the game's resources count them.
FolderListing listFolder(const fs::path& dir) {
  FolderListing out;
  std::error_code error;
  // A folder that cannot be opened gives an empty listing, and an error while stepping ends the
  // loop with what was found so far. Neither is reported here, so checkLevels tests for a
  // directory first.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (name.starts_with('.') || !it->is_regular_file(ignored)) continue;
    if (auto n = levelNumberOf(name))
      out.levels.push_back(*n);
    else
      out.strangers.push_back(name);
  }
  std::sort(out.levels.begin(), out.levels.end());
  std::sort(out.strangers.begin(), out.strangers.end());
  return out;
}

// Needs a sorted list, for the binary search and because the last entry is taken as the highest
// level. {1, 2, 5} gives "3, 4"; an empty list gives an empty string.
std::string missingNumbers(const std::vector<int>& present) {
  std::string list;
  int missing = 0;
  for (int n = 1; !present.empty() && n <= present.back(); ++n) {
    if (std::binary_search(present.begin(), present.end(), n)) continue;
    list += (missing++ == 0 ? "" : ", ") + std::to_string(n);
  }
  return list;
}

// "bricks no ball can reach (blocks wall them in): row 3 column 4, ...",
// rows and columns counted from 1 as a designer reads the file.
std::string walledIn(const std::vector<levels::Cell>& cells) {
  std::string s = "bricks no ball can reach (blocks wall them in): ";
  // Five cells are spelled out and the rest only counted: seven cells end in "and 2 more".
  for (std::size_t i = 0; i < cells.size() && i < 5; ++i)
    s += (i ? ", " : "") + std::string("row ") + std::to_string(cells[i].row + 1) + " column " +
         std::to_string(cells[i].col + 1);
  if (cells.size() > 5) s += " and " + std::to_string(cells.size() - 5) + " more";
  return s;
}

} // namespace

std::vector<int> levelNumbers(const fs::path& dir) { return listFolder(dir).levels; }

int levelInfo(int n, const fs::path& levelsDir, std::ostream& out) {
  const LoadedLevel level = loadAsGame(n, levelsDir);
  if (level.error) {
    std::string reason = level.error->reason;
    if (level.error->line == 0) reason += ": " + fileOf(n == 0 ? 1 : n, levelsDir);
    out << nlohmann::ordered_json{{"error", reason}, {"line", level.error->line}}.dump() << '\n';
    return 1;
  }
  // The ordered JSON type keeps the keys in the order they are set here; the plain one would sort
  // them.
  nlohmann::ordered_json info;
  info["LevelNumber"] = level.LevelNumber;
  info["LimitLevel"] = level.LimitLevel;
  info["TargetStar1"] = level.TargetStar1;
  info["TargetStar2"] = level.TargetStar2;
  info["TargetStar3"] = level.TargetStar3;
  info["SumBricks"] = level.SumBricks;
  info["matrix"] = level.matrix;
  out << info.dump() << '\n';
  return 0;
}

int checkLevels(const fs::path& levelsDir, std::ostream& out, bool strict) {
  std::error_code error;
  if (!fs::is_directory(levelsDir, error)) {
    out << levelsDir.string() << ": not a folder of level files\n";
    return 1;
  }
  const FolderListing listing = listFolder(levelsDir);
  int problems = 0;
  auto report = [&](const std::string& line) {
    out << line << '\n';
    ++problems;
  };
  for (const std::string& name : listing.strangers)
    report((levelsDir / name).string() +
           ": not a level number (level files are named 1, 2, 3, ... without leading zeros)");
  std::vector<std::string> warnings;
  const engine::FolderResources files(levelsDir);
  // Each layout (the grid with its colours renamed) with the first level
  // that has it, and that level's own grid.
  std::map<levels::Grid, int> grids;
  std::map<int, levels::Grid> gridOf;
  for (int n : listing.levels) {
    const LoadedLevel level = loadAsGame(n, levelsDir);
    if (level.error) {
      report(problemLine(fileOf(n, levelsDir), *level.error));
      // A level that fails to load skips the remaining checks and cannot be the original of a
      // duplicate, but its number still counts as present in the search for gaps.
      continue;
    }
    if (level.SumBricks == 0)
      report(fileOf(n, levelsDir) + ": no countable brick (the level would be won at once)");
    if (const auto shut = levels::unreachableBricks(level.matrix); !shut.empty())
      report(fileOf(n, levelsDir) + ": " + walledIn(shut));
    // Stored before the lookup below. As emplace keeps an existing entry, a third copy is also
    // reported against the first level with that layout. The two real grids then decide the
    // wording: equal ones are the same "grid", ones that differ only in colours the same "layout".
    gridOf[n] = level.matrix;
    if (const auto [at, fresh] = grids.emplace(levels::gen::layoutOf(level.matrix), n); !fresh) {
      const bool same = gridOf[at->second] == level.matrix;
      report(fileOf(n, levelsDir) + ": the same " + (same ? "grid" : "layout") + " as level " +
             std::to_string(at->second) + (same ? "" : " (in other colours)"));
    }
    // The header check works on the raw text, since the loaded level no longer shows which line a
    // value came from or how it was written.
    const auto more =
        headerWarnings(files.text(std::to_string(n)).value_or(""), fileOf(n, levelsDir));
    warnings.insert(warnings.end(), more.begin(), more.end());
  }
  // A number can only be missing below a highest level, so back() has an element to return here.
  // An empty folder yields no missing numbers and falls to the second branch.
  if (const std::string missing = missingNumbers(listing.levels); !missing.empty())
    report(levelsDir.string() + ": missing level files " + missing + " (levels 1 to " +
           std::to_string(listing.levels.back()) + " must all exist)");
  else if (listing.levels.empty())
    report(levelsDir.string() + ": no level files (named 1, 2, 3, ...)");
  for (const std::string& line : warnings) out << line << '\n';
  // Problems decide the result before warnings are looked at, and no summary line follows them.
  if (problems > 0) return 1;
  if (warnings.empty()) {
    out << listing.levels.size() << " levels OK\n";
    return 0;
  }
  out << listing.levels.size() << " levels load, with " << warnings.size()
      << (warnings.size() == 1 ? " warning" : " warnings")
      << (strict ? "" : " (--strict fails on warnings)") << '\n';
  return strict ? 1 : 0;
}

} // namespace app
