#pragma once
// scenes/level_generator.toml: which levels `levels generate` makes and
// from which seed, the curve and the motifs it composes them by, the seeds
// the bot calibrates and validates with, the rules for limits and stars,
// and the levels drawn again because the bot could not prove their first
// design. The grids follow from this file alone, so the shipped generated
// levels can be checked without the bot.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>

#include "levels/calibration.h"
#include "levels/generator.h"
#include "levels/run_seeds.h"

namespace app {

// What the bot must do on seeds the calibration never saw before a level
// ships.
struct Acceptance {
  int wins = 4, of = 5;       // wins at least wins/of of the validation seeds
  double medianSeconds = 150; // the bot's median run stays under this (no grind)
  bool timeouts = false;      // a run out of time is allowed
};

// The margin over the median win's returns: from `first` at the first
// generated level to `last` at the last, and `breather` on breathers,
// whose spare returns make them easy.
struct Margins {
  double first = 0.6, last = 0.25, breather = 1.0;
};

struct GeneratorSettings {
  int from = 31, to = 500;
  std::uint64_t seed = 2026;
  levels::gen::Plan plan;
  levels::SeedSet calibrationSeeds = levels::firstSeeds(48);
  levels::SeedSet validationSeeds = {1001, 1002, 1003, 1004, 1005};
  Acceptance acceptance;
  Margins margins;
  double winShare = 0.95;
  double calibrationSeconds = 130; // a median calibration run this long is a grind
  levels::StarRules stars;
  std::map<int, int> redraws; // level -> how many designs were set aside

  // The calibration rules for level n (hand-made levels take the first margin).
  levels::CalibrationRules rulesFor(int n) const;
};

std::filesystem::path generatorSettingsFile();

// A missing file gives the defaults; values that cannot be used are
// reported on `warnings` and keep theirs.
GeneratorSettings loadGeneratorSettings(const std::filesystem::path& file, std::ostream& warnings);

// Writes the levels drawn again into the file, leaving every other line
// (the comments and reasons included) as it is; false with the reason on
// `err` when it cannot.
bool saveGeneratorSettings(const std::filesystem::path& file, const GeneratorSettings& s,
                           std::ostream& err);

} // namespace app
