/*
 * Loads and saves the level generator's settings as TOML. In memory the redraws are a map from
 * level to count; in the file they are a flat list that names a level once per design set aside,
 * so loading counts repeats and saving writes them out again. Saving goes through a neighbouring
 * ".part" file, which takes the real file's place only once it is completely written.
 */
#include "app/generator_settings.h"

#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/settings_reader.h"
#include "engine/resources.h"

namespace app {

std::filesystem::path generatorSettingsFile() {
  return engine::FolderResources::defaultRoot() / "scenes" / "level_generator.toml";
}

GeneratorSettings loadGeneratorSettings(const std::filesystem::path& file, std::ostream& warnings) {
  GeneratorSettings s;
  std::string text;
  const auto table = parseSettingsFile(file, text, "using the generator's defaults", warnings);
  if (!table) return s;
  SettingsReader r(*table, file.string(), text, warnings);
  constexpr int kMaxLevel = 100000;
  r.integer("levels.from", s.from, 1, kMaxLevel);
  r.integer("levels.to", s.to, 1, kMaxLevel);
  // The seed passes through an int for the reader, so a seed from the file lies between 0 and the
  // largest int.
  int seed = static_cast<int>(s.seed);
  r.integer("levels.seed", seed, 0, std::numeric_limits<int>::max());
  s.seed = static_cast<std::uint64_t>(seed);
  std::vector<int> redrawn;
  r.integers("levels.redrawn", redrawn, 1, kMaxLevel);
  // A level's count starts at 0 on first sight: [40, 40, 57] becomes 40 -> 2 and 57 -> 1.
  for (int n : redrawn) ++s.redraws[n];
  r.reportUnknown();
  return s;
}

bool saveGeneratorSettings(const std::filesystem::path& file, const GeneratorSettings& s,
                           std::ostream& err) {
  std::string list;
  // The map is ordered, so the same redraws give the same ascending list: 40 -> 2 and 57 -> 1 is
  // written as "40, 40, 57".
  for (const auto& [n, times] : s.redraws)
    for (int i = 0; i < times; ++i) list += (list.empty() ? "" : ", ") + std::to_string(n);
  const std::string part = file.string() + ".part";
  {
    std::ofstream o(part, std::ios::binary | std::ios::trunc);
    o << "# The generated levels: `brickbreaker levels generate --out Levels` makes\n"
         "# levels `from` to `to` from `seed` and calibrates their return limits and\n"
         "# star scores with the bot; `levels generate --check Levels` says whether\n"
         "# the shipped files are still what it makes. Written by the generator.\n"
         "[levels]\n"
      << "from = " << s.from << '\n'
      << "to = " << s.to << '\n'
      << "seed = " << s.seed << '\n'
      << "# Levels whose design the bot could not prove (seed 1 lost it, fewer than\n"
         "# 3 of the seeds 1 to 5 won it, or one ran out of time): each time a level\n"
         "# is listed, the generator sets one more of its designs aside.\n"
      << "redrawn = [" << list << "]\n";
    // A failed write earlier in the chain shows up here too, as the stream stays in its failed
    // state. The old settings file is still untouched.
    if (!o.flush()) {
      err << "brickbreaker: cannot write " << part << '\n';
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
  if (error)
    err << "brickbreaker: cannot replace " << file.string() << ": " << error.message() << '\n';
  return !error;
}

} // namespace app
