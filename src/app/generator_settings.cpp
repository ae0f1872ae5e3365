/*
 * Holds the level generator's settings between a TOML file and the code that makes levels. Loading
 * starts from the defaults of GeneratorSettings and lays each usable value of the file over them,
 * so a missing file or key leaves a complete set. rulesFor then turns these values into the
 * calibration rules of a single level. Saving goes the other way for the redraw counts alone: it
 * edits the file's text line by line instead of writing the settings out again, and swaps the
 * result in by a rename.
 */
#include "app/generator_settings.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings_reader.h"
#include "engine/resources.h"

namespace app {
namespace {

constexpr int kMaxLevel = 100000;

// The set travels as text: its present value, described as a list, is what stands if the file's
// text is refused. The check parses the text once to accept it, and the last line parses it again
// for the seeds.
void seedSet(SettingsReader& r, std::string_view key, levels::SeedSet& out) {
  std::string text = levels::describeSeeds(out);
  r.text(key, text, "a list of seeds such as \"1-48\" or \"1001-1005\"",
         [](std::string_view t) { return levels::readSeedSet(t).error.empty(); });
  out = levels::readSeedSet(text).seeds;
}

// A level is listed once per design set aside, in ascending order: counts of 2 for level 31 and 1
// for level 40 give "redrawn = [31, 31, 40]". Loading counts the repeats back.
std::string redrawnLine(const GeneratorSettings& s) {
  std::string list;
  for (const auto& [n, times] : s.redraws)
    for (int i = 0; i < times; ++i) list += (list.empty() ? "" : ", ") + std::to_string(n);
  return "redrawn = [" + list + "]";
}

} // namespace

levels::CalibrationRules GeneratorSettings::rulesFor(int n) const {
  levels::CalibrationRules r;
  r.winShare = winShare;
  r.medianSeconds = calibrationSeconds;
  r.stars = stars;
  // Runs from 0 at `from` to 1 at `to`; the clamp holds levels outside at the nearer end, and max
  // keeps from == to off a division by zero. With the defaults, level 265 gets t = 234/469, about
  // 0.5, and a margin of about 0.43.
  const double t = std::clamp(double(n - from) / std::max(1, to - from), 0.0, 1.0);
  r.margin = margins.first + (margins.last - margins.first) * t;
  if (n >= from && levels::gen::isBreather(n, plan)) r.margin = margins.breather;
  return r;
}

std::filesystem::path generatorSettingsFile() {
  return engine::FolderResources::defaultRoot() / "scenes" / "level_generator.toml";
}

GeneratorSettings loadGeneratorSettings(const std::filesystem::path& file, std::ostream& warnings) {
  GeneratorSettings s;
  std::string text;
  const auto table = parseSettingsFile(file, text, "using the generator's defaults", warnings);
  if (!table) return s;
  SettingsReader r(*table, file.string(), text, warnings);
  r.integer("levels.from", s.from, 1, kMaxLevel);
  r.integer("levels.to", s.to, 1, kMaxLevel);
  // The reader fills an int, so the 64-bit seed goes through one and the file can give seeds up to
  // the largest int.
  int seed = static_cast<int>(s.seed);
  r.integer("levels.seed", seed, 0, std::numeric_limits<int>::max());
  s.seed = static_cast<std::uint64_t>(seed);
  std::vector<int> redrawn;
  r.integers("levels.redrawn", redrawn, 1, kMaxLevel);
  for (int n : redrawn) ++s.redraws[n];

  levels::gen::Plan& p = s.plan;
  r.number("curve.start_difficulty", p.startDifficulty, 0.0, 1.0);
  r.number("curve.end_difficulty", p.endDifficulty, 0.0, 1.0);
  r.integer("curve.full_at", p.fullAt, levels::gen::kFirstGenerated + 1, kMaxLevel);
  r.integer("curve.breather_every", p.breatherEvery, 2, 100);
  r.number("curve.breather_scale", p.breatherScale, 0.1, 1.0);
  r.integer("curve.showpiece_every", p.showpieceEvery, 2, kMaxLevel);
  r.number("curve.showpiece_lift", p.showpieceLift, 0.0, 0.5);
  r.integer("curve.finale", p.finale, 1, kMaxLevel);
  r.integer("motifs.picture_gold_percent", p.pictureGoldPercent, 0, 100);

  seedSet(r, "seeds.calibration", s.calibrationSeeds);
  seedSet(r, "seeds.validation", s.validationSeeds);
  // Validation has to run on seeds the calibration never saw. Both sets go back, since one alone
  // could still overlap: calibration seeds 1-2000 would contain the default validation seeds
  // 1001-1005.
  if (!levels::disjoint(s.calibrationSeeds, s.validationSeeds)) {
    warnings << file.string()
             << ": seeds.validation shares seeds with seeds.calibration; using the defaults\n";
    s.calibrationSeeds = GeneratorSettings{}.calibrationSeeds;
    s.validationSeeds = GeneratorSettings{}.validationSeeds;
  }
  r.integer("acceptance.wins", s.acceptance.wins, 0, kMaxLevel);
  r.integer("acceptance.of", s.acceptance.of, 1, kMaxLevel);
  // More wins than runs could never be met, so 5 of 3 becomes 3 of 3.
  s.acceptance.wins = std::min(s.acceptance.wins, s.acceptance.of);
  r.number("acceptance.median_seconds", s.acceptance.medianSeconds, 1.0, 100000.0);
  r.flag("acceptance.timeouts", s.acceptance.timeouts);

  r.number("limits.win_share", s.winShare, 0.5, 1.0);
  r.number("limits.median_seconds", s.calibrationSeconds, 1.0, 100000.0);
  r.number("limits.margin_first", s.margins.first, 0.0, 5.0);
  r.number("limits.margin_last", s.margins.last, 0.0, 5.0);
  r.number("limits.margin_breather", s.margins.breather, 0.0, 5.0);

  r.integer("stars.perfect_catch_share", s.stars.perfectCatchShare, 0, 100);
  r.integer("stars.bot_three_star", s.stars.botThreeStar, 0, 100);
  r.integer("stars.bot_two_star", s.stars.botTwoStar, 0, 100);
  r.integer("stars.step", s.stars.step, 10, 10000);
  r.reportUnknown();
  return s;
}

bool saveGeneratorSettings(const std::filesystem::path& file, const GeneratorSettings& s,
                           std::ostream& err) {
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Only the line of the levels drawn again changes; a file without one
  // gets it at the end of its [levels] table (or a table of its own).
  const bool hasLine = text.starts_with("redrawn") || text.find("\nredrawn") != std::string::npos;
  std::istringstream lines(text);
  std::string out, line;
  bool written = false;
  while (std::getline(lines, line)) {
    // `written` limits the change to the first such line.
    if (!written && hasLine && line.starts_with("redrawn")) {
      line = redrawnLine(s);
      written = true;
    }
    out += line + '\n';
    if (!written && !hasLine && line == "[levels]") {
      out += redrawnLine(s) + '\n';
      written = true;
    }
  }
  // A missing or empty file becomes a small [levels] table that also names the range and seed in
  // use.
  if (text.empty())
    out = "[levels]\nfrom = " + std::to_string(s.from) + "\nto = " + std::to_string(s.to) +
          "\nseed = " + std::to_string(s.seed) + '\n' + redrawnLine(s) + '\n';
  else if (!written)
    out += "\n[levels]\n" + redrawnLine(s) + '\n';
  const std::string part = file.string() + ".part";
  {
    std::ofstream o(part, std::ios::binary | std::ios::trunc);
    o << out;
    // Flushing here brings out a failed open or a full disk before the rename, while the old file
    // is still whole.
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
