#pragma once
// Composes levels from the motifs: a difficulty that rises smoothly with
// the level number (every fifth level a breather), a motif per level from
// a shuffled round of all of them, walls and hard bricks by difficulty,
// and a palette. A level is only made when the geometry proves that every
// brick can be reached, and no two levels share a grid. The same seed
// makes the same levels on every machine.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "levels/level_file.h"

namespace levels::gen {

// Levels 1 to 30 are the hand-made ones; generated levels go on from here.
inline constexpr int kFirstGenerated = 31;

// 0 for the easiest generated level, towards 1 by level 500 and beyond.
double plannedDifficulty(int n);
bool isBreather(int n);

struct GeneratedLevel {
  int number = 0;
  Grid grid{};
  std::string motif;
  double difficulty = 0;
  bool breather = false;
};

// Levels from..to (inclusive). `avoid`: grids that exist already (the
// hand-made levels); none of them is made again. `redraws`: for a level,
// how many of its designs to set aside before taking one.
std::vector<GeneratedLevel> generateLevels(int from, int to, std::uint64_t seed,
                                           const std::vector<Grid>& avoid = {},
                                           const std::map<int, int>& redraws = {});

} // namespace levels::gen
