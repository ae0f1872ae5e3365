// The level generator: the same seed makes the same levels, every level
// is playable (bricks, all reachable, no grid twice), difficulty rises with
// breathers, and together the levels use every code.
#include "levels/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/resources.h"
#include "levels/motifs.h"
#include "levels/reach.h"

namespace {

using levels::Grid;
using levels::gen::generateLevels;

// Every test here draws its levels from this seed, so the shares and counts they expect (two
// thirds, a quarter, double) are checked on this one set of levels. Another seed may need those
// numbers looked at again.
constexpr std::uint64_t kSeed = 7;

// Levels 1 to 30 as they lie on disk in the default resource folder, in number order; they end
// just below 31, where the generated range starts.
std::vector<Grid> handMade() {
  std::vector<Grid> grids;
  const auto dir = engine::FolderResources::defaultRoot() / "Levels";
  for (int n = 1; n <= 30; ++n) {
    // Binary mode hands the parser the bytes as stored, with no line ending translated on the way.
    std::ifstream in(dir / std::to_string(n), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    grids.push_back(levels::parseLevel(text).grid);
  }
  return grids;
}

// Each true from countsTowardWin adds one, so cells that need not be cleared are left out of the
// size of a level.
int countable(const Grid& g) {
  int n = 0;
  for (const auto& row : g)
    for (int code : row) n += levels::countsTowardWin(code);
  return n;
}

TEST(LevelGenerator, TheSameSeedMakesTheSameLevels) {
  const auto a = generateLevels(31, 80, kSeed);
  const auto b = generateLevels(31, 80, kSeed);
  // Both ends of the range are included: 80 - 31 + 1 = 50. The loop below indexes both lists by
  // position, so a wrong size stops the test here.
  ASSERT_EQ(a.size(), 50u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].grid, b[i].grid) << a[i].number;
    EXPECT_EQ(a[i].motif, b[i].motif) << a[i].number;
  }
  // A level does not depend on where the range starts.
  const auto part = generateLevels(60, 62, kSeed);
  // Index 0 holds level 31, so level 60 sits at 60 - 31 = 29.
  EXPECT_EQ(part[0].grid, a[29].grid);
  // Another seed, other levels.
  const auto other = generateLevels(31, 80, kSeed + 1);
  int same = 0;
  for (std::size_t i = 0; i < a.size(); ++i) same += a[i].grid == other[i].grid;
  EXPECT_EQ(same, 0);
}

TEST(LevelGenerator, EveryLevelIsPlayableAndNoGridComesTwice) {
  const std::vector<Grid> avoid = handMade();
  const auto made = generateLevels(31, 500, kSeed, avoid);
  std::set<Grid> seen;
  // The hand-made layouts go in first, so a generated level that repeats one of them fails the
  // insert below just as a repeat among the generated levels does.
  for (const Grid& g : avoid) seen.insert(levels::gen::layoutOf(g));
  std::set<int> codes;
  std::map<std::string, int> motifs;
  for (const auto& level : made) {
    EXPECT_GE(countable(level.grid), 14) << level.number;
    EXPECT_TRUE(levels::unreachableBricks(level.grid).empty()) << level.number;
    EXPECT_TRUE(seen.insert(levels::gen::layoutOf(level.grid)).second)
        << level.number << " repeats a layout (in other colours, perhaps)";
    for (const auto& row : level.grid) codes.insert(row.begin(), row.end());
    ++motifs[level.motif];
  }
  for (int code : {0, 99, 1, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23})
    EXPECT_TRUE(codes.count(code)) << "no level uses code " << code;
  // Every motif, the showpieces and the finale.
  EXPECT_EQ(motifs.size(), levels::gen::motifs().size() + 2);
}

TEST(LevelGenerator, NewMotifsBandByBandEachWithManyOutlines) {
  std::map<std::string, std::set<std::vector<bool>>> outlines;
  std::map<std::string, int> uses, first;
  int asymmetric = 0;
  for (const auto& level : generateLevels(31, 500, kSeed, handMade())) {
    std::vector<bool> outline;
    bool mirrored = true;
    for (const auto& row : level.grid)
      for (std::size_t c = 0; c < row.size(); ++c) {
        // Empty, block or brick: the layout without its colours and kinds.
        outline.push_back(row[c] != 0 && row[c] != 99);
        // Two flags a cell: 0 and 99 give false, false; a block (20) gives true, true; any other
        // code, such as 10 or 23, gives true, false. Recolouring a level therefore adds no new
        // outline.
        outline.push_back(row[c] == 20);
        // Compares the codes themselves, not the outline: a row with 10 at one end and 11 at the
        // other already breaks the mirror.
        mirrored = mirrored && row[c] == row[row.size() - 1 - c];
      }
    asymmetric += !mirrored;
    outlines[level.motif].insert(outline);
    ++uses[level.motif];
    // emplace leaves an existing key alone, so the number kept is that of the motif's first level.
    first.emplace(level.motif, level.number);
  }
  EXPECT_GE(uses.size(), 20u);
  std::set<int> debutBands;
  // Levels 31 to 50 fall in band 0, 51 to 100 in band 1, and 451 to 500 in band 9. The finale's
  // label counts as a debut too.
  for (const auto& [motif, n] : first) debutBands.insert((n - 1) / 50);
  EXPECT_GE(debutBands.size(), 7u) << "new motifs keep coming, band by band";
  for (const auto& [motif, n] : uses)
    if (n >= 5) {
      // At least two thirds of a motif's levels need outlines of their own, in whole numbers to
      // avoid rounding: with 5 uses, 4 outlines pass (12 >= 10) and 3 do not (9 < 10).
      EXPECT_GE(outlines[motif].size() * 3, static_cast<std::size_t>(n) * 2) << motif;
    }
  // Integer division makes this 117, so at least 118 of the 470 levels must differ from their
  // mirror image.
  EXPECT_GT(asymmetric, 470 / 4) << "a good share of levels is not its own mirror image";
}

TEST(LevelGenerator, AShowpieceEveryFiftiethLevelAndAFinaleAtTheEnd) {
  const auto made = generateLevels(31, 500, kSeed, handMade());
  std::set<int> kinds;
  for (const auto& level : made) {
    const bool fiftieth = level.number % 50 == 0;
    // Equality checks both directions: a fiftieth level must carry one of the two labels, and no
    // other level may.
    EXPECT_EQ(level.motif == "showpiece" || level.motif == "finale", fiftieth) << level.number;
    EXPECT_FALSE(fiftieth && level.breather) << level.number;
  }
  const Grid& finale = made.back().grid;
  EXPECT_EQ(made.back().motif, "finale");
  for (const auto& row : finale) kinds.insert(row.begin(), row.end());
  for (int code : {20, 21, 22, 23}) EXPECT_TRUE(kinds.count(code)) << code;
  EXPECT_GE(countable(finale), 70);
  // It is the hardest of its band.
  EXPECT_GE(levels::gen::plannedDifficulty(500), levels::gen::plannedDifficulty(499));
}

TEST(LevelGenerator, PicturesHoldFewFourHitBricks) {
  for (const auto& level : generateLevels(31, 500, kSeed)) {
    if (level.motif != "icon" && level.motif != "letters" && level.motif != "invader") continue;
    int gold = 0;
    for (const auto& row : level.grid)
      gold += static_cast<int>(std::count(row.begin(), row.end(), 23));
    // Cross-multiplied so that no percentage is rounded; the share is taken of the bricks that
    // count toward the win, not of all cells.
    EXPECT_LE(gold * 100, countable(level.grid) * levels::gen::Plan{}.pictureGoldPercent)
        << level.number;
  }
}

TEST(LevelGenerator, DifficultyRisesWithABreatherEveryFifthLevel) {
  using levels::gen::isShowpiece;
  using levels::gen::plannedDifficulty;
  for (int n = 31; n < 500; ++n) {
    // A breather breaks the rise twice, falling from 34 to 35 and climbing back from 35 to 36, so
    // a pair is skipped when either of its levels is one. Showpieces are skipped the same way.
    if (levels::gen::isBreather(n) || levels::gen::isBreather(n + 1)) continue;
    if (isShowpiece(n) || isShowpiece(n + 1)) continue;
    EXPECT_LT(plannedDifficulty(n), plannedDifficulty(n + 1)) << n;
  }
  for (int n : {35, 105, 255, 405}) {
    ASSERT_TRUE(levels::gen::isBreather(n));
    // If the level before plans 0.5, the breather must stay below 0.35.
    EXPECT_LT(plannedDifficulty(n), plannedDifficulty(n - 1) * 0.7) << n;
  }
  // The generated curve starts where the hand-made levels end, not below.
  EXPECT_GT(plannedDifficulty(31), 0.25);
  EXPECT_LT(plannedDifficulty(31), 0.4);
  EXPECT_GT(plannedDifficulty(499), 0.85);
  // Harder levels carry more: hard bricks and blocks, on average.
  auto weight = [](int from, int to) {
    // Totals can stand for averages because both ranges passed in below hold 50 levels.
    int hard = 0, blocks = 0;
    for (const auto& l : generateLevels(from, to, kSeed))
      for (const auto& row : l.grid)
        for (int code : row) {
          hard += code >= 21 && code <= 23;
          blocks += code == 20;
        }
    return std::pair{hard, blocks};
  };
  const auto [easyHard, easyBlocks] = weight(31, 80);
  const auto [hardHard, hardBlocks] = weight(451, 500);
  EXPECT_GT(hardHard, 2 * easyHard);
  EXPECT_GT(hardBlocks, easyBlocks);
}

TEST(LevelGenerator, BreathersNeverWallTheirBricksIn) {
  for (const auto& level : generateLevels(31, 500, kSeed)) {
    if (!level.breather) continue;
    for (const auto& m : levels::gen::motifs())
      if (m.name == level.motif) {
        // A level carries only its motif's name, so the walled flag is looked up in the motif
        // list.
        EXPECT_FALSE(m.walled) << level.number;
      }
  }
}

TEST(LevelGenerator, ARedrawChangesOnlyThatLevel) {
  const auto first = generateLevels(31, 60, kSeed);
  // The empty braces avoid no grids; the map asks for one redraw of level 45. Its neighbours must
  // come out the same, or redrawing one level would alter others already settled.
  const auto again = generateLevels(31, 60, kSeed, {}, {{45, 1}});
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i].number == 45)
      EXPECT_NE(first[i].grid, again[i].grid);
    else
      EXPECT_EQ(first[i].grid, again[i].grid) << first[i].number;
  }
}

} // namespace
