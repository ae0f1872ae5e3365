/*
 * Carries out the `levels` subcommands that generate, prove and calibrate levels and serve runs to
 * a parent process. Each one turns the command line options and the generator settings file into
 * ProveOptions, then leaves the playing to the prover and calibration functions. Generating is a
 * loop: write designs with provisional headers, calibrate them, play them on separate validation
 * seeds, and draw again those that fail. The level files in the working folder carry the state
 * between these steps, so each step must have written its files before the next begins. Return
 * values are exit codes: 0 for success, 1 for a failure, 2 for unusable arguments.
 */
#include "app/levels_command.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>

#include <fmt/format.h>

#include "app/generator_settings.h"
#include "app/level_prover.h"
#include "app/level_tools.h"
#include "app/run_workers.h"
#include "engine/resources.h"
#include "levels/calibration.h"
#include "levels/generator.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path levelsDirOf(const std::string& dir) {
  return dir.empty() ? engine::FolderResources::defaultRoot() / "Levels" : fs::path(dir);
}

GeneratorSettings settingsOf(const LevelsOptions& o, std::ostream& err) {
  return loadGeneratorSettings(o.settings.empty() ? generatorSettingsFile() : fs::path(o.settings),
                               err);
}

// Seeds given on the command line win over defaultSeeds, which lets each command bring its own
// default: validation seeds for proving, calibration seeds for calibrating. A job count of 0 or
// less means one per available core.
ProveOptions proveOptions(const LevelsOptions& o, fs::path dir, const GeneratorSettings& rules,
                          const levels::SeedSet& defaultSeeds) {
  ProveOptions p;
  p.dir = std::move(dir);
  p.from = o.from;
  p.to = o.to;
  p.rules = rules;
  p.seeds = o.seeds.empty() ? defaultSeeds : o.seeds;
  p.jobs = o.jobs > 0 ? o.jobs : availableCores();
  p.maxSeconds = o.maxSeconds;
  return p;
}

// Gives nullopt only when the file cannot be opened. A file that opens but does not parse comes
// back with `error` set, so callers test for both.
std::optional<levels::LevelText> readLevel(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return levels::parseLevel(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// A folder of its own under the system's temporary folder (when wanted),
// gone with the object.
class ScratchDir {
public:
  explicit ScratchDir(bool wanted) {
    if (!wanted) return;
    std::string pattern = (fs::temp_directory_path() / "brickbreaker-levels-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so the pattern must be a writable
    // buffer. On failure path_ stays empty, just as when no folder was wanted, and the caller has
    // to test for that.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// Placeholder values for levels written without the bot: the limit and
// stars that calibration replaces.
levels::LevelHeader provisionalHeader(int n, const levels::Grid& grid) {
  // The limit is two returns per countable brick, and the stars start at the points of the bricks.
  // With 40 countable bricks worth 400 points in all, the header is limit 80 and stars 400, 600
  // and 800.
  int bricks = 0;
  for (const auto& row : grid)
    for (int code : row) bricks += levels::countsTowardWin(code);
  const int points = levels::brickPoints(grid);
  return {n, 2 * bricks, points, points + 200, points + 400};
}

bool writeFile(const fs::path& file, const std::string& text, std::ostream& err) {
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o << text;
  // The text may still sit in the stream's buffer, so only the flush shows whether it could be
  // written. The test also catches a file that did not open.
  if (o.flush()) return true;
  err << "brickbreaker: cannot write " << file.string() << '\n';
  return false;
}

// The hand-made (and any other) levels below `from` that the generated
// ones must not repeat.
std::vector<levels::Grid> gridsBelow(const fs::path& dir, int from) {
  std::vector<levels::Grid> grids;
  // Levels that cannot be read or parsed are left out without a message; they have no grid to
  // avoid.
  for (int n : levelNumbers(dir))
    if (n < from)
      if (auto t = readLevel(dir / std::to_string(n)); t && !t->error) grids.push_back(t->grid);
  return grids;
}

// The test for a header when there is no fresh calibration to compare it with. Header entry 1 is
// the limit and 2 to 4 are the stars; a missing value counts as 0.
bool plausible(const levels::LevelText& t) {
  const auto h = [&](int i) { return t.header[static_cast<std::size_t>(i)].value_or(0); };
  return h(1) >= 1 && h(2) == levels::brickPoints(t.grid) && h(2) < h(3) && h(3) < h(4);
}

std::string headerText(const levels::LevelText& t) {
  const auto h = [&](int i) { return t.header[static_cast<std::size_t>(i)].value_or(0); };
  return fmt::format("limit {}, stars {}/{}/{}", h(1), h(2), h(3), h(4));
}

// Gives the row counted from 0, or -1 when the grids are equal.
int firstRowDiffering(const levels::Grid& a, const levels::Grid& b) {
  for (int r = 0; r < levels::kRows; ++r)
    if (a[r] != b[r]) return r;
  return -1;
}

// Compares what the generator made (in `made`) with the shipped folder.
int compareWithShipped(const fs::path& made, const fs::path& shipped, int from, int to,
                       bool headers, std::ostream& out) {
  int gridsSame = 0, headersSame = 0, count = 0;
  for (int n = from; n <= to; ++n) {
    // Counted before the file is read, so a missing level leaves both tallies short of `count` and
    // the comparison fails at the end.
    ++count;
    const fs::path file = shipped / std::to_string(n);
    const auto ours = readLevel(made / std::to_string(n));
    const auto theirs = readLevel(file);
    if (!theirs || theirs->error) {
      out << file.string() << ": missing or unreadable\n";
      continue;
    }
    if (const int row = firstRowDiffering(ours->grid, theirs->grid); row >= 0) {
      out << fmt::format("{}: grid differs from the generator's (first in grid row {})\n",
                         file.string(), row);
    } else {
      ++gridsSame;
    }
    if (headers) {
      if (ours->header == theirs->header) {
        ++headersSame;
      } else {
        out << fmt::format("{}: calibrated header differs: {} here, the bot now gives {}\n",
                           file.string(), headerText(*theirs), headerText(*ours));
      }
    } else if (plausible(*theirs)) {
      ++headersSame;
    } else {
      out << fmt::format("{}: header does not hold: {} (the first star must be the bricks' "
                         "{} points, the stars must rise, the limit be 1 or more)\n",
                         file.string(), headerText(*theirs), levels::brickPoints(theirs->grid));
    }
  }
  out << fmt::format("levels {}-{}: grids {} of {} as generated; ", from, to, gridsSame, count);
  if (headers)
    out << fmt::format("headers {} of {} as calibrated now\n", headersSame, count);
  else
    out << fmt::format("headers not recalibrated (the grids only), {} of {} plausible; the "
                       "prover checks that the limits hold\n",
                       headersSame, count);
  return gridsSame == count && headersSame == count ? 0 : 1;
}

void printMotifs(const std::vector<levels::gen::GeneratedLevel>& made, std::ostream& out) {
  std::map<std::string, int> uses;
  for (const auto& l : made) {
    ++uses[l.motif];
    out << fmt::format("{:>5} {:<10} difficulty {:.2f}{}\n", l.number, l.motif, l.difficulty,
                       l.breather ? " (breather)" : "");
  }
  out << "motifs:";
  for (const auto& [name, n] : uses) out << ' ' << name << ' ' << n;
  out << '\n';
}

} // namespace

namespace {

// Counts the first drawing too: rounds 0 to 11 each draw and test, so one run redraws a level at
// most 11 times.
constexpr int kRedrawRounds = 12;

// What determines the designs of a run. `redraws` maps a level number to how often it has been
// drawn again, and raising a count is how the main loop asks the generator for another design.
struct GenerateRun {
  int from = 0, to = 0;
  std::uint64_t seed = 0;
  std::map<int, int> redraws;
  levels::gen::Plan plan;
};

// Writes the levels in `which` with provisional headers into `dir`.
bool writeDesigns(const GenerateRun& g, const std::vector<levels::Grid>& avoid,
                  const std::vector<int>& which, const fs::path& dir, std::ostream& out,
                  std::ostream& err) {
  // The whole range is generated even when only a few levels are wanted, so made[0] is level
  // g.from and the index below is n - g.from. Every number in `which` must therefore lie within
  // the range.
  const auto made = levels::gen::generateLevels(g.from, g.to, g.seed, avoid, g.redraws, g.plan);
  // The motif table covers the whole range, so it is printed only when every level is being
  // written, as in the first round.
  if (static_cast<int>(which.size()) == g.to - g.from + 1) printMotifs(made, out);
  for (int n : which) {
    const auto& level = made[static_cast<std::size_t>(n - g.from)];
    // A grid without brick points would have 0 as its first star, so the run stops here instead of
    // writing it.
    if (levels::brickPoints(level.grid) == 0) {
      err << "brickbreaker: the " << level.motif << " motif made no level " << n << '\n';
      return false;
    }
    const auto text = levels::formatLevel(provisionalHeader(n, level.grid), level.grid);
    if (!writeFile(dir / std::to_string(n), text, err)) return false;
  }
  return true;
}

} // namespace

int levelsGenerate(const LevelsOptions& o, std::ostream& out, std::ostream& err) {
  const fs::path settingsFile = o.settings.empty() ? generatorSettingsFile() : fs::path(o.settings);
  GeneratorSettings settings = settingsOf(o, err);
  // Options from the command line go into g and not into settings, so saving the settings later
  // does not store a one-off range or seed.
  GenerateRun g{o.from.value_or(settings.from),
                o.to.value_or(settings.to),
                o.seed.value_or(settings.seed),
                {},
                settings.plan};
  if (g.to < g.from) {
    err << "brickbreaker: levels generate: --from " << g.from << " --to " << g.to
        << " is not a range of levels\n";
    return 2;
  }
  // The levels set aside belong to the designs of the settings' seed.
  const bool ownSeed = g.seed == settings.seed;
  if (ownSeed) g.redraws = settings.redraws;
  const bool checking = !o.check.empty();
  // When checking, the target is only read and compared; the new levels go to the scratch folder.
  const fs::path target = checking ? fs::path(o.check) : fs::path(o.out);
  if (target.empty()) {
    err << "brickbreaker: levels generate needs --out DIR (or --check DIR)\n";
    return 2;
  }
  const levels::SeedSet calibrationSeeds = o.seeds.empty() ? settings.calibrationSeeds : o.seeds;
  // Overlapping seeds would let a level pass validation on the very runs its limit was fitted to.
  if (!levels::disjoint(calibrationSeeds, settings.validationSeeds)) {
    err << "brickbreaker: levels generate: the seeds " << levels::describeSeeds(calibrationSeeds)
        << " share seeds with the validation seeds "
        << levels::describeSeeds(settings.validationSeeds)
        << "; a level is only accepted on seeds its calibration did not see\n";
    return 2;
  }
  const ScratchDir scratch(checking);
  const fs::path dir = checking ? scratch.path() : target;
  std::error_code error;
  // The comma expression makes the folder and then tests the error code. The target is known not
  // to be empty, so an empty dir means that the scratch folder could not be made.
  if (dir.empty() || (fs::create_directories(dir, error), error)) {
    err << "brickbreaker: cannot make the folder " << dir.string() << '\n';
    return 1;
  }

  // Read from the target and not from dir, because a scratch folder holds none of the earlier
  // levels. Without them a check could generate other designs than the shipped ones.
  const std::vector<levels::Grid> avoid = gridsBelow(target, g.from);
  std::vector<int> pending;
  for (int n = g.from; n <= g.to; ++n) pending.push_back(n);
  const ProveOptions calibration = proveOptions(o, dir, settings, settings.calibrationSeeds);
  ProveOptions validation = calibration;
  // Set after the copy so that seeds from the command line change the calibration only.
  validation.seeds = settings.validationSeeds;
  bool redrawn = false;
  for (int round = 0; !pending.empty(); ++round) {
    if (!writeDesigns(g, avoid, pending, dir, out, err)) return 1;
    if (o.noCalibrate) break;
    const CalibrationRun c =
        calibrateLevels(calibration, pending, CalibrationWrites::Everything, out, err);
    if (c.failed) return 1;
    // What calibrated is then played on the validation seeds, with the
    // limits just written: a level ships only when it holds there too.
    std::vector<int> calibrated;
    for (int n : pending)
      if (std::find(c.unproven.begin(), c.unproven.end(), n) == c.unproven.end())
        calibrated.push_back(n);
    // The next round takes the levels that could not be calibrated plus those that failed
    // validation. Sorting puts the two groups back in ascending order for the messages.
    pending = c.unproven;
    if (!calibrated.empty()) {
      const std::vector<int> rejected = unacceptedLevels(validation, calibrated, out, err);
      pending.insert(pending.end(), rejected.begin(), rejected.end());
      std::sort(pending.begin(), pending.end());
    }
    if (pending.empty()) break;
    // A check reports what the bot cannot prove now; it draws nothing anew.
    if (checking || round + 1 == kRedrawRounds) {
      err << "brickbreaker: the bot does not prove level" << (pending.size() > 1 ? "s" : "");
      for (int n : pending) err << ' ' << n;
      err << (checking ? "; run levels generate --out to draw them again\n"
                       : " after drawing them again; see above\n");
      return 1;
    }
    out << "drawing again:";
    for (int n : pending) {
      // A level without an entry starts at 0, so its first redraw makes the count 1. With the
      // settings' own seed, counting goes on from the stored number.
      ++g.redraws[n];
      out << ' ' << n;
    }
    out << "\n";
    redrawn = true;
  }
  if (checking) return compareWithShipped(dir, target, g.from, g.to, !o.noCalibrate, out);
  if (redrawn) {
    if (ownSeed) {
      // The stored counts let a later run with the same seed begin with the designs accepted now.
      // Under another seed they would mean nothing, so they are only printed, as in " 7x2" for
      // level 7 drawn again twice.
      settings.redraws = g.redraws;
      if (!saveGeneratorSettings(settingsFile, settings, err)) return 1;
      out << "levels drawn again are listed in " << settingsFile.string() << '\n';
    } else {
      out << "levels drawn again (not kept: another seed than the settings'):";
      for (const auto& [n, times] : g.redraws) out << ' ' << n << 'x' << times;
      out << '\n';
    }
  }
  out << "wrote levels " << g.from << " to " << g.to << " into " << dir.string()
      << (o.noCalibrate ? " (provisional limits and stars: not calibrated)" : "") << '\n';
  return 0;
}

int levelsProve(const LevelsOptions& o, std::ostream& out, std::ostream& err) {
  const GeneratorSettings settings = settingsOf(o, err);
  return proveLevels(proveOptions(o, levelsDirOf(o.dir), settings, settings.validationSeeds), out,
                     err);
}

int levelsCalibrate(const LevelsOptions& o, std::ostream& out, std::ostream& err) {
  const GeneratorSettings settings = settingsOf(o, err);
  const ProveOptions opt = proveOptions(o, levelsDirOf(o.dir), settings, settings.calibrationSeeds);
  const auto numbers = levelsToRun(opt, err);
  if (!numbers) return 1;
  // `fix` takes precedence when both options are given; with neither, the calibration is worked
  // out and no file is changed.
  const CalibrationWrites writes = o.fix     ? CalibrationWrites::WhatIsOff
                                   : o.write ? CalibrationWrites::Everything
                                             : CalibrationWrites::Nothing;
  const CalibrationRun c = calibrateLevels(opt, *numbers, writes, out, err);
  return c.failed || !c.unproven.empty() ? 1 : 0;
}

int levelsWorker(const LevelsOptions& o) {
  // Standard input and output are the channel for the runs, which is why this command takes no
  // output streams as the others do.
  return serveRuns(proverSetupFor(levelsDirOf(o.dir), o.maxSeconds), std::cin, std::cout);
}

} // namespace app
