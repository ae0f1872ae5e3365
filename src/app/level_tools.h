#pragma once
// Level tools for designers: show one level as the game reads it, and check
// a whole folder of level files before they ship.
#include <filesystem>
#include <iosfwd>
#include <vector>

namespace app {

// The hand-made levels, 1 to 30; the generated ones follow them
// (`levels generate`).
inline constexpr int kHandMadeLevels = 30;

// Loads level n (0 read as 1) from levelsDir/n the way the game does and
// prints it as one JSON object; on a failed load prints
// {"error": reason, "line": K} (K: the editor line, 0 for the whole file)
// and returns 1.
int levelInfo(int n, const std::filesystem::path& levelsDir, std::ostream& out);

// Loads every file in levelsDir and prints one line per problem: files
// that fail to load, levels without a brick to win by, bricks that blocks
// wall in so that no ball can reach them, a grid that an earlier level
// already has, names that are not level numbers, and numbers below the
// highest level without a file (the game plays the levels 1 to the number
// of level files). Then one line per warning on a level that loads
// (headerWarnings). Returns 1 when there is a problem, or a warning and
// `strict`; else 0, after a one-line summary.
int checkLevels(const std::filesystem::path& levelsDir, std::ostream& out, bool strict = false);

// The level numbers of the files in `dir` (visible regular files named by
// a number), sorted.
std::vector<int> levelNumbers(const std::filesystem::path& dir);

} // namespace app
