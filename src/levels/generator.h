#pragma once
// Composes levels from the motifs: a difficulty that rises smoothly with
// the level number (every fifth level a breather, every fiftieth a
// showpiece, the last a finale), a motif per level from a shuffled round of
// the motifs that have appeared by then, walls and hard bricks by
// difficulty, and a palette. A level is only made when the geometry proves
// that every brick can be reached, and no two levels share a layout, not
// even in other colours. The same seed makes the same levels on every
// machine.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "levels/level_file.h"

namespace levels::gen {

// Levels 1 to 30 are the hand-made ones; generated levels go on from here.
inline constexpr int kFirstGenerated = 31;

// The curve of the campaign (scenes/level_generator.toml gives the values
// with their reasons).
struct Plan {
  double startDifficulty = 0.3; // at the first generated level
  double endDifficulty = 0.8;   // at `fullAt`, before the rise within each run
  int fullAt = 500;
  int breatherEvery = 5;
  double breatherScale = 0.5; // a breather's difficulty against its run's
  int showpieceEvery = 50;
  double showpieceLift = 0.08; // a showpiece above its neighbours
  int finale = 500;            // the last level: the finale
  int pictureGoldPercent = 8;  // of a picture's bricks, gold (4 hits) at most
};

// 0 for the easiest generated level, towards 1 by level 500 and beyond.
double plannedDifficulty(int n, const Plan& plan = {});
bool isBreather(int n, const Plan& plan = {});
bool isShowpiece(int n, const Plan& plan = {});

struct GeneratedLevel {
  int number = 0;
  Grid grid{};
  std::string motif;
  double difficulty = 0;
  bool breather = false;
};

// Levels from..to (inclusive). `avoid`: grids that exist already (the
// hand-made levels); none of them is made again, in any colours.
// `redraws`: for a level, how many of its designs to set aside before
// taking one.
std::vector<GeneratedLevel> generateLevels(int from, int to, std::uint64_t seed,
                                           const std::vector<Grid>& avoid = {},
                                           const std::map<int, int>& redraws = {},
                                           const Plan& plan = {});

// The grid with its colours renamed in the order they first appear: two
// grids with the same layout in other colours have the same one.
Grid layoutOf(const Grid& grid);

} // namespace levels::gen
