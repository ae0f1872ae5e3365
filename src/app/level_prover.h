#pragma once
// `levels prove` and `levels calibrate`: the bot plays every level of a
// folder with several seeds, in parallel, and says how it went; or plays
// them with no return limit and works out the limit and star scores that
// fit (and writes them into the files when asked).
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/generator_settings.h"
#include "levels/run_seeds.h"

namespace app {

struct ProveOptions {
  std::filesystem::path dir;   // the folder of numbered level files
  std::optional<int> from, to; // default: every level in the folder
  levels::SeedSet seeds = levels::firstSeeds(5);
  int jobs = 1;
  double maxSeconds = 600; // simulated seconds before a run counts as Timeout
  GeneratorSettings rules; // what a level must do to be accepted, and how to calibrate
};

// Prints the table and its summary: per level and per band of 50 the
// wins, returns, scores, the shares of wins with two and three stars (the
// bot's, and a player's who catches every star pickup), the bot's median
// time and every Timeout with the bricks it left. Exit code 1 when a level
// is never won within its return limit, cannot be played, or is not
// accepted (fewer wins than the acceptance asks, a Timeout, a median run
// too long), else 0.
int proveLevels(const ProveOptions& opt, std::ostream& out, std::ostream& err);

// The levels among `numbers` that are not accepted on opt.seeds (each
// named with why on `out`).
std::vector<int> unacceptedLevels(const ProveOptions& opt, const std::vector<int>& numbers,
                                  std::ostream& out, std::ostream& err);

// What calibrating writes into the level files (their grids stay as they
// are): nothing, every calibrated header, or only what is plainly off (a
// limit with which the prover's seeds do not hold, stars that say little);
// the last is for hand-made levels, whose designers chose their limits.
enum class CalibrationWrites { Nothing, Everything, WhatIsOff };

// Prints each level's header next to the calibrated one and writes as
// asked. Returns the levels that cannot be calibrated (the bot does not
// prove them), and whether anything else went wrong.
struct CalibrationRun {
  std::vector<int> unproven;
  bool failed = false; // a file could not be read or written
};
CalibrationRun calibrateLevels(const ProveOptions& opt, const std::vector<int>& levels,
                               CalibrationWrites writes, std::ostream& out, std::ostream& err);

// The levels of the folder within from..to, or why there are none.
std::optional<std::vector<int>> levelsToRun(const ProveOptions& opt, std::ostream& err);

} // namespace app
