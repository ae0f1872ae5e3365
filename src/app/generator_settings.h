#pragma once
// scenes/level_generator.toml: which levels `levels generate` makes and
// from which seed, and the levels drawn again because the bot could not
// prove their first design. The grids follow from this file alone, so the
// shipped generated levels can be checked without the bot.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>

namespace app {

struct GeneratorSettings {
  int from = 31, to = 500;
  std::uint64_t seed = 2026;
  std::map<int, int> redraws; // level -> how many designs were set aside
};

std::filesystem::path generatorSettingsFile();

// A missing file gives the defaults; values that cannot be used are
// reported on `warnings` and keep theirs.
GeneratorSettings loadGeneratorSettings(const std::filesystem::path& file, std::ostream& warnings);

// Writes the whole file (its comments included); false with the reason on
// `err` when it cannot.
bool saveGeneratorSettings(const std::filesystem::path& file, const GeneratorSettings& s,
                           std::ostream& err);

} // namespace app
