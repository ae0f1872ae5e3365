// The level tools against real folders of level files: level-info through
// the command line, check-levels, and the shipped level set itself.
#include "app/level_tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/level_commands.h"
#include "engine/resources.h"
#include "levels/level_file.h"
#include "levels/level_range.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

// Ten two-digit codes with single spaces, 29 characters in all. The closing 20 is a block, which
// does not count toward winning, so one such row adds 9 to SumBricks and two add 18.
const std::string kRow = "10 11 12 13 14 15 21 22 23 20";
// Blocks only: a file with no other row loads but has nothing to break, which check-levels reports
// as a problem.
const std::string kBlocks = "20 20 20 20 20 20 20 20 20 20";

// getline drops the newline that ends the text, so "a\nb\n" gives two lines, not three. An empty
// line in the middle is kept and a carriage return stays on its line, so the counts and exact
// matches below see both.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A designer's working folder (not named "Levels") with good and bad files.
class LevelToolsTest : public testing::Test {
protected:
  // Level 4 is left out on purpose, so the folder has a gap below its highest number. Tests that
  // need another mix remove or overwrite files before calling the tools.
  LevelToolsTest() {
    // Five header lines come first: level number, return limit, then the scores for one, two and
    // three stars. Grid rows follow.
    writeFile(dir / "1", "1\n30\n100\n200\n300\n" + kRow + "\n");
    // Line 8 (counting the empty line 6) is one character short.
    writeFile(dir / "2", "2\n30\n100\n200\n300\n\n" + kRow + "\n" + kRow.substr(0, 28) + "\n");
    writeFile(dir / "3", "3\n30\n100\n200\n300\n" + kBlocks + "\n");
    // The rows end in CR LF while the header ends in LF, so the reader has to cope with both in
    // one file.
    writeFile(dir / "5", "5\n30\n100\n200\n300\n" + kRow + "\r\n" + kRow + "\r\n");
  }

  // Runs levelInfo without the command line and checks its exit code and that it printed exactly
  // one line. The checks are EXPECT because ASSERT cannot be used in a function that returns a
  // value; output that is not JSON makes parse throw, which fails the test.
  static nlohmann::json info(int n, const fs::path& where, int expectedCode) {
    std::ostringstream out;
    EXPECT_EQ(app::levelInfo(n, where, out), expectedCode) << out.str();
    const auto lines = linesOf(out.str());
    EXPECT_EQ(lines.size(), 1u) << out.str();
    return nlohmann::json::parse(out.str());
  }

  TempDir temp;
  // Built from temp, so it must stay declared after it: members are initialised in declaration
  // order, and the constructor body then writes into this folder.
  fs::path dir = temp / "designs";
};

// ---- level-info -----------------------------------------------------------------

TEST_F(LevelToolsTest, LevelInfoPrintsTheLevelAsTheGameReadsIt) {
  const auto j = info(5, dir, 0);
  EXPECT_EQ(j["LevelNumber"], 5);
  EXPECT_EQ(j["LimitLevel"], 30);
  EXPECT_EQ(j["TargetStar1"], 100);
  EXPECT_EQ(j["TargetStar2"], 200);
  EXPECT_EQ(j["TargetStar3"], 300);
  EXPECT_EQ(j["SumBricks"], 18);
  // The grid has 14 rows of 10 cells however few the file gives; file 5 has only two.
  ASSERT_EQ(j["matrix"].size(), 14u);
  for (const auto& row : j["matrix"]) EXPECT_EQ(row.size(), 10u);
  EXPECT_EQ(j["matrix"][1], nlohmann::json({10, 11, 12, 13, 14, 15, 21, 22, 23, 20}));
  // Row 2 is the first one past the end of the file's rows, and it is filled with zeros.
  EXPECT_EQ(j["matrix"][2], nlohmann::json(std::vector<int>(10, 0)));
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  // LevelNumber, LimitLevel, three star scores, SumBricks and matrix make seven, so an added key
  // fails here until the test is updated.
  EXPECT_EQ(keys.size(), 7u);
}

TEST_F(LevelToolsTest, LevelInfoOfZeroShowsLevelOne) {
  const auto j = info(0, dir, 0);
  EXPECT_EQ(j["LevelNumber"], 1);
  EXPECT_EQ(j["SumBricks"], 9);
}

TEST_F(LevelToolsTest, LevelInfoOfABrokenFileGivesTheReasonAndEditorLine) {
  const auto j = info(2, dir, 1);
  // Only the line and the error: a broken file yields no part of its level.
  EXPECT_EQ(j.size(), 2u);
  // Header lines are 1 to 5, the empty line is 6, the full row is 7 and the short row is 8. The
  // empty line is no row of the grid, yet it counts here, so the number matches what an editor
  // shows.
  EXPECT_EQ(j["line"], 8);
  EXPECT_NE(j["error"].get<std::string>().find("shorter than 29"), std::string::npos);
}

TEST_F(LevelToolsTest, LevelInfoOfAMissingFileNamesIt) {
  const auto j = info(9, dir, 1);
  EXPECT_EQ(j["line"], 0);
  EXPECT_NE(j["error"].get<std::string>().find((dir / "9").string()), std::string::npos);
}

TEST_F(LevelToolsTest, LevelInfoThroughTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    int code;
    int line; // -1: a level, else the error line
  };
  const std::string d = dir.string();
  // The level is named in two ways, by number with --levels-dir or by the path of the file itself,
  // and each way is tried with a good and a broken file.
  for (const Case& c : {Case{{"level-info", "1", "--levels-dir", d}, 0, -1},
                        Case{{"level-info", "2", "--levels-dir", d}, 1, 8},
                        Case{{"level-info", (dir / "5").string()}, 0, -1},
                        Case{{"level-info", (dir / "2").string()}, 1, 8}}) {
    std::vector<std::string> words{"brickbreaker"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // argv points into the strings, so words must be complete before this loop: a later insert
    // could move them and leave the pointers dangling.
    for (auto& w : words) argv.push_back(w.data());
    app::Options opt;
    ASSERT_FALSE(
        app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), opt).has_value());
    ASSERT_EQ(opt.mode, app::Mode::LevelInfo);
    std::ostringstream out;
    EXPECT_EQ(app::levelInfoCommand(opt.levelArg, opt.levelsDir, out), c.code) << out.str();
    const auto j = nlohmann::json::parse(out.str());
    if (c.line < 0)
      EXPECT_TRUE(j.contains("matrix")) << out.str();
    else
      EXPECT_EQ(j["line"], c.line) << out.str();
  }
}

// ---- check-levels -----------------------------------------------------------------

TEST_F(LevelToolsTest, CheckLevelsReportsEveryProblemOnItsOwnLine) {
  writeFile(dir / "notes.txt", "ideas");
  writeFile(dir / "07", "7\n30\n");
  // Neither this hidden file nor the one in the subfolder may show up in the report, and old/4
  // must not fill the gap at level 4.
  writeFile(dir / ".2.swp", "editor leftovers are not level files");
  writeFile(dir / "old" / "4", "a subfolder is not a level file either");
  std::ostringstream out;
  EXPECT_EQ(app::checkLevels(dir, out), 1);
  const auto lines = linesOf(out.str());
  const std::string d = dir.string();
  // The order matters: names that are no level number come first, then the levels by number, then
  // the gap in the folder as a whole. The space after the 4 proves that no other number is listed.
  const std::vector<std::pair<std::string, std::string>> expected{
      {d + "/07: ", "not a level number"},  {d + "/notes.txt: ", "not a level number"},
      {d + "/2:8: ", "shorter than 29"},    {d + "/3: ", "no countable brick"},
      {d + ": ", "missing level files 4 "},
  };
  // ASSERT, because the loop below indexes lines by the size of expected.
  ASSERT_EQ(lines.size(), expected.size()) << out.str();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with(expected[i].first)) << lines[i];
    EXPECT_NE(lines[i].find(expected[i].second), std::string::npos) << lines[i];
  }
}

TEST_F(LevelToolsTest, CheckLevelsFindsALayoutAgainInOtherColours) {
  fs::remove(dir / "2");
  fs::remove(dir / "3");
  fs::remove(dir / "5");
  // The star scores differ from level 1's, so a match shows that only the grids are compared.
  writeFile(dir / "2", "2\n30\n1\n2\n3\n" + kRow + "\n");                  // level 1's grid
  // Each colour is swapped for one other throughout: 10 becomes 11, 11 becomes 12, and so on to
  // 15, which becomes 10. The codes 21, 22, 23 and 20 stay as they are.
  writeFile(dir / "3", "3\n30\n1\n2\n3\n11 12 13 14 15 10 21 22 23 20\n"); // its colours turned
  // The first two cells share a colour here but differ in level 1, so no one-to-one swap of
  // colours turns one row into the other.
  writeFile(dir / "4", "4\n30\n1\n2\n3\n11 11 12 13 14 15 21 22 23 20\n"); // another layout
  std::ostringstream out;
  EXPECT_EQ(app::checkLevels(dir, out), 1);
  const auto lines = linesOf(out.str());
  ASSERT_EQ(lines.size(), 2u) << out.str();
  EXPECT_EQ(lines[0], dir.string() + "/2: the same grid as level 1");
  // Level 3 also matches level 2 in other colours, but the report names the earliest match and
  // gives one line per level.
  EXPECT_EQ(lines[1], dir.string() + "/3: the same layout as level 1 (in other colours)");
}

TEST_F(LevelToolsTest, CheckLevelsListsAllMissingNumbers) {
  std::ostringstream out;
  fs::remove(dir / "2");
  fs::remove(dir / "3");
  EXPECT_EQ(app::checkLevels(dir, out), 1);
  // The highest number present, 5, sets the range that must be complete.
  EXPECT_NE(out.str().find("missing level files 2, 3, 4 (levels 1 to 5 must all exist)"),
            std::string::npos)
      << out.str();
}

TEST_F(LevelToolsTest, CheckLevelsOfACleanFolderSaysSo) {
  fs::remove(dir / "2");
  fs::remove(dir / "3");
  // Each its own grid: a grid that an earlier level has is a problem.
  const std::string empty = "00 00 00 00 00 00 00 00 00 00\n";
  // The same row one line lower, and two lines lower in level 3, counts as a new layout: position
  // matters, not just the codes.
  writeFile(dir / "2", "2\n30\n1\n2\n3\n" + empty + kRow + "\n");
  writeFile(dir / "3", "3\n30\n1\n2\n3\n" + empty + empty + kRow + "\n");
  writeFile(dir / "4", "4\n30\n1\n2\n3\n" + kBlocks + "\n" + kRow + "\n");
  std::ostringstream out;
  EXPECT_EQ(app::checkLevels(dir, out), 0) << out.str();
  EXPECT_EQ(out.str(), "5 levels OK\n");
}

// A path that does not exist and a path to a plain file both have to end in exit code 1.
TEST_F(LevelToolsTest, CheckLevelsOfANonFolderFails) {
  std::ostringstream out;
  EXPECT_EQ(app::checkLevels(dir / "nowhere", out), 1);
  EXPECT_NE(out.str().find("nowhere"), std::string::npos);
  EXPECT_EQ(app::checkLevels(dir / "1", out), 1);
}

struct HeaderCase {
  const char* name;
  const char* header;  // lines 0 to 4
  // Starts at the colon, since the test puts the file's path in front of it.
  const char* warning; // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderCase. Failures then show the case's name.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class CheckLevelsHeader : public testing::TestWithParam<HeaderCase> {};

// The loading rule stays (these levels load); check-levels warns, and
// --strict fails on the warning.
TEST_P(CheckLevelsHeader, WarnsOnNumbersThatSpoilALevel) {
  TempDir temp;
  const fs::path dir = temp / "levels";
  writeFile(dir / "1", std::string(GetParam().header) + kRow + "\n");
  // Both runs read the same file and print the same lines; strict changes only the exit code.
  for (const bool strict : {false, true}) {
    std::ostringstream out;
    const int code = app::checkLevels(dir, out, strict);
    const auto lines = linesOf(out.str());
    if (!GetParam().warning) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(out.str(), "1 levels OK\n");
      continue;
    }
    EXPECT_EQ(code, strict ? 1 : 0) << out.str();
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0], (dir / "1").string() + GetParam().warning);
    EXPECT_THAT(lines[1], testing::StartsWith("1 levels load, with 1 warning"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, CheckLevelsHeader,
    testing::Values(
        HeaderCase{"Sound", "1\n30\n100\n200\n300\n", nullptr},
        HeaderCase{"LimitText", "1\nabc\n100\n200\n300\n",
                   ":2: warning: return limit 'abc' is not a positive number (it reads as 0: the "
                   "level is lost at the first return)"},
        HeaderCase{"LimitNegative", "1\n-30\n100\n200\n300\n",
                   ":2: warning: return limit '-30' is not a positive number (it reads as -30: "
                   "the level is lost at the first return)"},
        HeaderCase{"LimitPast64Bits", "1\n9223372036854775808\n100\n200\n300\n",
                   ":2: warning: return limit '9223372036854775808' is not a positive number (it "
                   "reads as 0: the level is lost at the first return)"},
        HeaderCase{"LimitZeroCrLf", "1\r\n0\r\n100\r\n200\r\n300\r\n",
                   ":2: warning: return limit '0' is not a positive number (it reads as 0: the "
                   "level is lost at the first return)"},
        HeaderCase{"StarZero", "1\n30\n0\n200\n300\n",
                   ":3: warning: one-star score '0' is not a positive number (it reads as 0: "
                   "every finish earns the star)"},
        HeaderCase{"StarsFalling", "1\n30\n300\n200\n400\n",
                   ":4: warning: star scores 300, 200, 400 do not rise from one star to three"},
        HeaderCase{"StarsEqual", "1\n30\n100\n200\n200\n",
                   ":5: warning: star scores 100, 200, 200 do not rise from one star to three"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without strict the exit code is still 1, because the missing grid is a problem and not a
// warning. The three lines present are the number, the limit and the one-star score, so two
// warnings follow.
TEST_F(LevelToolsTest, CheckLevelsWarnsOfMissingHeaderLinesBesideTheProblem) {
  fs::remove_all(dir);
  writeFile(dir / "1", "1\n30\n100\n");
  std::ostringstream out;
  EXPECT_EQ(app::checkLevels(dir, out), 1);
  const auto lines = linesOf(out.str());
  const std::string file = (dir / "1").string();
  // The extra parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       file + ": no countable brick (the level would be won at once)",
                       file + ": warning: no two-star score line (the file has 3 lines)",
                       file + ": warning: no three-star score line (the file has 3 lines)"}));
}

// ---- The shipped levels -----------------------------------------------------------

fs::path shippedLevels() { return engine::FolderResources::defaultRoot() / "Levels"; }
// Takes the resource root, not the Levels folder that shippedLevels gives.
int lastShippedLevel() {
  return levels::lastLevel(engine::FolderResources(engine::FolderResources::defaultRoot()));
}

// The count is checked first, so that a folder cut short cannot pass merely because its few levels
// load.
TEST(LevelToolsShipped, EveryShippedLevelLoadsWithoutAWarning) {
  // The hand-made 30 and the generated ones after them.
  ASSERT_GE(lastShippedLevel(), 500);
  std::ostringstream out;
  EXPECT_EQ(app::checkLevels(shippedLevels(), out, /*strict=*/true), 0) << out.str();
}

// Cells a ball can reach from below the field, going through anything but
// blocks (every other brick breaks and opens the way).
bool everyCountableBrickReachable(const nlohmann::json& m) {
  // A cell may be queued several times by its neighbours; marking it here means it is expanded
  // once, which ends the search.
  bool seen[14][10] = {};
  std::vector<std::pair<int, int>> todo;
  // Row 13 is the bottom of the grid, and the ball may enter at any of its ten columns.
  for (int c = 0; c < 10; ++c) todo.emplace_back(13, c);
  while (!todo.empty()) {
    auto [r, c] = todo.back();
    todo.pop_back();
    // The range tests must come first, as they guard the indexing of seen and m after them. Code
    // 20 is the block that stops the ball.
    if (r < 0 || r > 13 || c < 0 || c > 9 || seen[r][c] || m[r][c] == 20) continue;
    seen[r][c] = true;
    // Only the four sides count: a gap that touches at a corner is not taken as a way through.
    todo.insert(todo.end(), {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}});
  }
  // One countable brick left unvisited is enough to fail, since the level could then not be won.
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 10; ++c)
      if (levels::countsTowardWin(m[r][c].get<int>()) && !seen[r][c]) return false;
  return true;
}

TEST(LevelToolsShipped, LevelsAreWinnableAndTogetherUseEveryCode) {
  // Gathered over all levels and checked after the loop, as no single level has to use every code.
  std::set<int> codes;
  for (int n = 1; n <= lastShippedLevel(); ++n) {
    std::ostringstream out;
    ASSERT_EQ(app::levelInfo(n, shippedLevels(), out), 0) << n << ": " << out.str();
    const auto j = nlohmann::json::parse(out.str());
    const int bricks = j["SumBricks"];
    const int limit = j["LimitLevel"];
    // A designer's limit gives a return per brick at least; the generated
    // levels' limits are the bot's measured returns (its extra balls break
    // many bricks a return), which the prover checks in tests/cli.
    if (n <= app::kHandMadeLevels) {
      EXPECT_GE(limit, bricks) << "level " << n << " gives fewer returns than bricks";
    }
    EXPECT_LT(j["TargetStar1"].get<int>(), j["TargetStar2"].get<int>()) << "level " << n;
    EXPECT_LT(j["TargetStar2"].get<int>(), j["TargetStar3"].get<int>()) << "level " << n;
    EXPECT_TRUE(everyCountableBrickReachable(j["matrix"])) << "level " << n << " walls bricks in";
    for (const auto& row : j["matrix"])
      for (int code : row) codes.insert(code);
  }
  for (int code : {0, 99, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23})
    EXPECT_TRUE(codes.count(code)) << code;
  // Looks for a code that builds a brick although kindOfCode gives no kind for it.
  const bool templateKind = std::any_of(codes.begin(), codes.end(), [](int code) {
    return levels::buildsBrick(code) && !levels::kindOfCode(code);
  });
  EXPECT_TRUE(templateKind) << "no level uses a brick of the template's own kind";
}

} // namespace
