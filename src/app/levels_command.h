#pragma once
// `brickbreaker levels generate|prove|calibrate|sheet`: the designers'
// tools for the generated levels.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "levels/run_seeds.h"

namespace app {

struct LevelsOptions {
  std::string dir; // the folder of level files (default: the game's Levels/)
  std::optional<int> from, to;
  std::optional<std::uint64_t> seed;
  levels::SeedSet seeds; // empty: the tool's own default
  int jobs = 0;          // 0: every core this process may use
  double maxSeconds = 600;
  std::string out;   // generate: where to write; sheet: the PNG
  std::string check; // generate: compare with this folder instead of writing
  bool noCalibrate = false;
  bool write = false;   // calibrate: write the results into the files
  bool fix = false;     // calibrate: write only what is plainly off
  bool perBand = false; // sheet: a page per band of 50 levels
  std::string settings; // generate: the generator's settings file (default: the game's)
};

int levelsGenerate(const LevelsOptions& o, std::ostream& out, std::ostream& err);
int levelsProve(const LevelsOptions& o, std::ostream& out, std::ostream& err);
int levelsCalibrate(const LevelsOptions& o, std::ostream& out, std::ostream& err);
int levelsSheet(const LevelsOptions& o, std::ostream& out, std::ostream& err);
// A child process of the prover (see run_workers.h).
int levelsWorker(const LevelsOptions& o);

} // namespace app
