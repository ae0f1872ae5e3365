/*
 * Has the bot play levels on many seeds and turns the runs into reports, verdicts and new level
 * headers. Each job goes through runTimed, which plays every level with every seed on several
 * workers. Proving and validating keep the return limit on, fold the runs into one LevelStats per
 * level with gather, and judge each by rejection. Calibrating lifts the limit, hands the raw runs
 * to the calibration rules and can rewrite the headers in the level files. Those files are the
 * only thing that carries over from one job to the next, so a calibrated header must be on disk
 * before its level is validated.
 */
#include "app/level_prover.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "app/level_run.h"
#include "app/level_tools.h"
#include "app/run_workers.h"
#include "levels/calibration.h"
#include "levels/level_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Levels in one row of the closing table: 1-50, 51-100 and so on.
constexpr int kBand = 50;

// The lower median, so the answer is a value that really occurred: 3, 5, 8, 9 gives 5. The list is
// taken by value because it gets sorted, and an empty one gives 0.
int median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

int least(const std::vector<int>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
int most(const std::vector<int>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// No value means the file could not be opened. A file that opens but does not parse still comes
// back, with the reason in its `error`.
std::optional<levels::LevelText> readLevel(const fs::path& dir, int n) {
  std::ifstream in(dir / std::to_string(n), std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return levels::parseLevel(text);
}

// The number is the caller's, not one read from the file; header values that are absent count as
// 0.
levels::LevelHeader headerOf(const levels::LevelText& t, int n) {
  auto at = [&](int i) { return t.header[static_cast<std::size_t>(i)].value_or(0); };
  return {n, at(1), at(2), at(3), at(4)};
}

// One run out of time: the bricks and returns it left.
struct TimedOut {
  // Kept so that a run can be played again: the report names the seed beside what was left.
  std::uint64_t seed = 0;
  int bricks = 0, returns = 0;
};

// What the runs of one level came to.
struct LevelStats {
  int level = 0;
  levels::LevelHeader header;
  int points = 0; // what its bricks are worth
  int runs = 0, wins = 0, errors = 0;
  int twoStars = 0, threeStars = 0, perfectThree = 0; // wins reaching them
  std::vector<int> needed, left, scores;              // of the wins
  std::vector<double> seconds;                        // of every run
  std::vector<TimedOut> timeouts;
  double simSeconds = 0;
  // The reason of the last failed run; `errors` counts them.
  std::string error;
};

// The lower median again, for run times.
double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

// A band or level without wins has a whole of 0 and shows 0 rather than dividing by it.
double percent(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

std::vector<LevelStats> gather(const std::vector<int>& numbers, const fs::path& dir,
                               const std::vector<RunResult>& results) {
  // Keyed by level, so the result comes out in ascending order whatever order the workers finished
  // in; printBands relies on that.
  std::map<int, LevelStats> by;
  for (int n : numbers) {
    // The entry is made before any run is looked at. A level without results thus still shows up,
    // with 0 runs, and the star thresholds are there when the scores are compared below.
    LevelStats& s = by[n];
    s.level = n;
    if (auto text = readLevel(dir, n)) {
      s.header = headerOf(*text, n);
      s.points = levels::brickPoints(text->grid);
    }
  }
  for (const RunResult& r : results) {
    LevelStats& s = by[r.level];
    ++s.runs;
    s.simSeconds += r.simSeconds;
    s.seconds.push_back(r.simSeconds);
    if (r.result == "Timeout") s.timeouts.push_back({r.seed, r.bricksLeft, r.left});
    if (r.result == "Error") {
      ++s.errors;
      s.error = r.error;
    }
    // Losses, timeouts and errors stop here: what follows describes wins, while the run count and
    // the times above cover every run.
    if (!r.won()) continue;
    ++s.wins;
    s.needed.push_back(r.needed);
    s.left.push_back(r.left);
    s.scores.push_back(r.score);
    s.twoStars += r.score >= s.header.star2;
    s.threeStars += r.score >= s.header.star3;
    // Counts the win as if everything dropped had been caught. With bricks worth 400, 120 dropped
    // and three stars at 500, a win scoring 420 counts, since 520 reaches 500. The larger value is
    // used, so a win that earned three stars outright is never left out.
    s.perfectThree += std::max(r.score, s.points + r.dropped) >= s.header.star3;
  }
  std::vector<LevelStats> out;
  for (auto& [n, s] : by) out.push_back(std::move(s));
  return out;
}

// The bricks the median run out of time left.
int bricksLeft(const std::vector<TimedOut>& t) {
  std::vector<int> bricks;
  for (const TimedOut& x : t) bricks.push_back(x.bricks);
  return median(bricks);
}

// Three timeouts with 2, 4 and 9 bricks left give "3 (4 left)".
std::string timeoutText(const std::vector<TimedOut>& t) {
  return t.empty() ? "0" : fmt::format("{} ({} left)", t.size(), bricksLeft(t));
}

// Why a level is not accepted on these runs, or nothing.
std::string rejection(const LevelStats& s, const Acceptance& a) {
  // Has to come first: with 0 runs the win test below compares 0 with 0 and the median is 0, so an
  // unplayed level would pass.
  if (s.runs == 0) return "not played";
  // A run out of time first: it says what went wrong better than the
  // wins it cost.
  if (!a.timeouts && !s.timeouts.empty())
    return fmt::format("{} of {} runs Timeout, {} bricks left", s.timeouts.size(), s.runs,
                       bricksLeft(s.timeouts));
  // The wanted share is compared by cross-multiplying, which needs no rounding and fits any number
  // of seeds. For 4 in 5 over 48 runs, 38 wins fail (190 < 192) and 39 pass (195).
  if (s.wins * a.of < a.wins * s.runs)
    return fmt::format("won {} of {} (at least {} in {} wanted)", s.wins, s.runs, a.wins, a.of);
  // Taken over every run, lost ones included. A median exactly at the bound is refused.
  if (const double m = medianOf(s.seconds); m >= a.medianSeconds)
    return fmt::format("median run {:.0f} simulated s (under {:.0f} wanted)", m, a.medianSeconds);
  // Empty text is the sign of acceptance that the callers test for.
  return {};
}

// The column widths here and in the row format below have to stay the same, or the headings drift
// from their values. Figures that describe wins show "-" when there are none, so that they are not
// read as a measured 0.
void printTable(const std::vector<LevelStats>& stats, std::ostream& out) {
  out << fmt::format("{:>5} {:>5} {:>6}  {:>13} {:>8}  {:>18}  {:>16} {:>5} {:>5} {:>7} {:>6} "
                     "{:>12}\n",
                     "level", "limit", "wins", "needed min/med", "left med", "score min/med/best",
                     "stars at", "2star", "3star", "catch3", "sec", "Timeout");
  for (const LevelStats& s : stats) {
    const std::string wins = fmt::format("{}/{}", s.wins, s.runs);
    const std::string needed =
        s.wins ? fmt::format("{}/{}", least(s.needed), median(s.needed)) : "-";
    const std::string left = s.wins ? std::to_string(median(s.left)) : "-";
    const std::string scores =
        s.wins ? fmt::format("{}/{}/{}", least(s.scores), median(s.scores), most(s.scores)) : "-";
    const std::string stars =
        fmt::format("{}/{}/{}", s.header.star1, s.header.star2, s.header.star3);
    // A share of the wins, not of the runs: 10 wins in 48 runs with 5 reaching two stars shows
    // 50%.
    const auto share = [&](int n) {
      return s.wins ? fmt::format("{:.0f}%", percent(n, s.wins)) : std::string("-");
    };
    out << fmt::format("{:>5} {:>5} {:>6}  {:>13} {:>8}  {:>18}  {:>16} {:>5} {:>5} {:>7} {:>6.0f} "
                       "{:>12}",
                       s.level, s.header.limit, wins, needed, left, scores, stars,
                       share(s.twoStars), share(s.threeStars), share(s.perfectThree),
                       medianOf(s.seconds), timeoutText(s.timeouts));
    if (!s.error.empty()) out << "  error: " << s.error;
    out << '\n';
  }
}

// Names at most 20 levels; the callers print the full count beside the list.
std::string listOf(const std::vector<int>& levels) {
  std::string s;
  for (std::size_t i = 0; i < levels.size() && i < 20; ++i)
    s += (i ? ", " : "") + std::to_string(levels[i]);
  if (levels.size() > 20) s += ", ...";
  return s;
}

void printBands(const std::vector<LevelStats>& stats, const Acceptance& accept, std::ostream& out) {
  out << fmt::format("{:>9} {:>6} {:>11} {:>5} {:>6} {:>6} {:>6} {:>7} {:>6} {:>7} {:>8}\n", "band",
                     "levels", "wins", "left", "needed", "limit", "2star", "3star", "catch3", "sec",
                     "Timeout");
  // Without a step of its own: the inner loop moves `i` on to the first level of the next band.
  // The levels must be ascending, or a band would be printed more than once.
  for (std::size_t i = 0; i < stats.size();) {
    // Taking 1 off first keeps level 50 in the band 1-50 and starts the next one at 51.
    const int band = (stats[i].level - 1) / kBand;
    int levelsIn = 0, wins = 0, runs = 0, two = 0, three = 0, perfect = 0, timeouts = 0;
    int rejected = 0;
    std::vector<int> left, needed, limits;
    std::vector<double> seconds;
    for (; i < stats.size() && (stats[i].level - 1) / kBand == band; ++i) {
      const LevelStats& s = stats[i];
      ++levelsIn;
      wins += s.wins;
      runs += s.runs;
      two += s.twoStars;
      three += s.threeStars;
      perfect += s.perfectThree;
      timeouts += static_cast<int>(s.timeouts.size());
      rejected += !rejection(s, accept).empty();
      // The runs of the whole band are pooled before the median is taken, so a level with many
      // wins weighs more than one with few. The limits below are one per level.
      left.insert(left.end(), s.left.begin(), s.left.end());
      needed.insert(needed.end(), s.needed.begin(), s.needed.end());
      seconds.insert(seconds.end(), s.seconds.begin(), s.seconds.end());
      limits.push_back(s.header.limit);
    }
    out << fmt::format(
        "{:>9} {:>6} {:>11} {:>5} {:>6} {:>6} {:>5.0f}% {:>6.0f}% {:>5.0f}% {:>7.0f} "
        "{:>8}{}\n",
        fmt::format("{}-{}", band * kBand + 1, (band + 1) * kBand), levelsIn,
        fmt::format("{}/{}", wins, runs), median(left), median(needed), median(limits),
        percent(two, wins), percent(three, wins), percent(perfect, wins), medianOf(seconds),
        timeouts, rejected ? fmt::format("  {} not accepted", rejected) : "");
  }
}

// When stderr is not a terminal an empty RunProgress is returned, which keeps carriage returns out
// of redirected output. The callback holds a reference to `err` and the bare pointer `what`, so
// both must outlive the runs; the callers pass string literals.
RunProgress progressOn(std::ostream& err, const char* what) {
  if (!::isatty(STDERR_FILENO)) return {};
  return [&err, what](std::size_t done, std::size_t total) {
    if (done % 10 == 0 || done == total)
      err << '\r' << what << ' ' << done << " of " << total << " runs"
          << (done == total ? "\n" : "") << std::flush;
  };
}

// Here wallSeconds is real time for the whole batch, while each result's simSeconds is time inside
// the game.
struct Timed {
  std::vector<RunResult> results;
  double wallSeconds = 0;
};

Timed runTimed(const std::vector<int>& numbers, const ProveOptions& opt, bool noLimit,
               std::ostream& err, const char* what) {
  // One task per pair of level and seed: 10 levels with 48 seeds make 480 runs.
  std::vector<RunTask> tasks;
  for (int n : numbers)
    for (std::uint64_t seed : opt.seeds) tasks.push_back({n, seed, noLimit});
  // A steady clock, so that a change of the system time during a long batch cannot distort the
  // figure.
  const auto t0 = std::chrono::steady_clock::now();
  Timed t;
  t.results =
      runAll(tasks, proverSetupFor(opt.dir, opt.maxSeconds), opt.jobs, progressOn(err, what));
  t.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return t;
}

} // namespace

// Both bounds are inclusive and either may be absent. A returned list is never empty, which
// proveLevels needs for its front() and back().
std::optional<std::vector<int>> levelsToRun(const ProveOptions& opt, std::ostream& err) {
  std::error_code error;
  // Passing an error code makes a path that cannot be examined count as no folder instead of
  // throwing.
  if (!fs::is_directory(opt.dir, error)) {
    err << "brickbreaker: " << opt.dir.string() << ": not a folder of level files\n";
    return std::nullopt;
  }
  std::vector<int> numbers;
  for (int n : levelNumbers(opt.dir))
    if ((!opt.from || n >= *opt.from) && (!opt.to || n <= *opt.to)) numbers.push_back(n);
  if (numbers.empty()) {
    err << "brickbreaker: no level files in " << opt.dir.string()
        << (opt.from || opt.to ? " within the levels asked for" : "") << '\n';
    return std::nullopt;
  }
  return numbers;
}

// Returns 0 only when every level was won at least once, played without errors and accepted. A
// folder without usable levels gives 1, as a failed proof does.
int proveLevels(const ProveOptions& opt, std::ostream& out, std::ostream& err) {
  const auto numbers = levelsToRun(opt, err);
  if (!numbers) return 1;
  const Timed t = runTimed(*numbers, opt, false, err, "proved");
  const std::vector<LevelStats> stats = gather(*numbers, opt.dir, t.results);
  printTable(stats, out);

  std::vector<int> neverWon, rejected, broken;
  std::vector<std::string> timeoutLines, rejections;
  int wins = 0, timeouts = 0;
  double sim = 0;
  for (const LevelStats& s : stats) {
    wins += s.wins;
    timeouts += static_cast<int>(s.timeouts.size());
    sim += s.simSeconds;
    // The lists may overlap: a level whose runs all end in errors is in this one, among the never
    // won and among the rejected.
    if (s.errors) broken.push_back(s.level);
    if (s.wins == 0) neverWon.push_back(s.level);
    if (const std::string why = rejection(s, opt.rules.acceptance); !why.empty()) {
      rejected.push_back(s.level);
      rejections.push_back(fmt::format("  level {}: {}", s.level, why));
    }
    for (const TimedOut& t : s.timeouts)
      timeoutLines.push_back(
          fmt::format("  level {} seed {}: {} brick{} and {} return{} left after "
                      "{:.0f} simulated s",
                      s.level, t.seed, t.bricks, t.bricks == 1 ? "" : "s", t.returns,
                      t.returns == 1 ? "" : "s", opt.maxSeconds));
  }
  const std::size_t runs = t.results.size();
  const Acceptance& a = opt.rules.acceptance;
  out << '\n'
      << fmt::format("levels {}-{}: {} levels, seeds {} ({} each, mixed with the level), {} runs; "
                     "won {} ({:.1f} %)\n",
                     numbers->front(), numbers->back(), numbers->size(),
                     levels::describeSeeds(opt.seeds), opt.seeds.size(), runs, wins,
                     runs ? 100.0 * wins / static_cast<double>(runs) : 0.0);
  out << "never won within the limit: "
      << (neverWon.empty() ? "none" : fmt::format("{} ({})", neverWon.size(), listOf(neverWon)))
      << '\n';
  out << fmt::format("Timeout: {} (no win or loss within {:.0f} simulated s)\n", timeouts,
                     opt.maxSeconds);
  for (std::size_t i = 0; i < timeoutLines.size() && i < 20; ++i) out << timeoutLines[i] << '\n';
  out << fmt::format("not accepted (at least {} wins in {}, {}a median run under {:.0f} "
                     "simulated s): ",
                     a.wins, a.of, a.timeouts ? "" : "no Timeout, ", a.medianSeconds)
      << (rejected.empty() ? "none" : fmt::format("{} ({})", rejected.size(), listOf(rejected)))
      << '\n';
  for (std::size_t i = 0; i < rejections.size() && i < 20; ++i) out << rejections[i] << '\n';
  if (!broken.empty())
    out << fmt::format("could not be played: {} ({})\n", broken.size(), listOf(broken));
  // Levels per second for one job: 40 levels in 10 s on 8 jobs come to 40 / 80 = 0.5. A measured
  // time of 0 gives 0 instead of a division by zero.
  const double perCore = t.wallSeconds > 0 ? 1.0 / (t.wallSeconds * opt.jobs) : 0;
  out << fmt::format("simulated {:.0f} s in {:.1f} s on {} jobs: {:.0f} simulated s per s; "
                     "{:.2f} levels ({} seeds) proven per second per core\n\n",
                     sim, t.wallSeconds, opt.jobs, t.wallSeconds > 0 ? sim / t.wallSeconds : 0,
                     static_cast<double>(numbers->size()) * perCore, opt.seeds.size());
  printBands(stats, a, out);
  // Levels never won are tested apart from the rejected ones, because an acceptance of 0 wins
  // would let them through rejection().
  return neverWon.empty() && broken.empty() && rejected.empty() ? 0 : 1;
}

// Plays with the limits now in the level files and reports the refused levels in ascending order.
// The caller must put the validation seeds in opt.seeds; they are not taken from the rules.
std::vector<int> unacceptedLevels(const ProveOptions& opt, const std::vector<int>& numbers,
                                  std::ostream& out, std::ostream& err) {
  const Timed t = runTimed(numbers, opt, false, err, "validated");
  std::vector<int> rejected;
  for (const LevelStats& s : gather(numbers, opt.dir, t.results))
    if (const std::string why = rejection(s, opt.rules.acceptance); !why.empty()) {
      out << fmt::format("level {} on the validation seeds {}: {}\n", s.level,
                         levels::describeSeeds(opt.seeds), why);
      rejected.push_back(s.level);
    }
  return rejected;
}

namespace {

// Any other result text, "Error" among them, counts as an error.
levels::Outcome outcomeOf(const RunResult& r) {
  if (r.result == "Won") return levels::Outcome::Won;
  if (r.result == "Lose") return levels::Outcome::Lose;
  if (r.result == "Timeout") return levels::Outcome::Timeout;
  return levels::Outcome::Error;
}

// Writes the level anew from the header and grid alone. The text goes to a ".part" file beside the
// old one and takes its place by a rename, so a failed write leaves the level as it was.
bool rewriteHeader(const fs::path& file, const levels::LevelHeader& h, const levels::Grid& grid,
                   std::ostream& err) {
  const fs::path part = file.string() + ".part";
  {
    std::ofstream o(part, std::ios::binary | std::ios::trunc);
    o << levels::formatLevel(h, grid);
    if (!o.flush()) {
      err << "brickbreaker: cannot write " << part.string() << '\n';
      return false;
    }
  }
  std::error_code error;
  fs::rename(part, file, error);
  if (error)
    err << "brickbreaker: cannot replace " << file.string() << ": " << error.message() << '\n';
  return !error;
}

} // namespace

namespace {

// The header to write for one level, and why.
struct NewHeader {
  levels::LevelHeader header;
  std::string note;
};

NewHeader chooseHeader(const levels::LevelHeader& now, const levels::Calibration& c, int points,
                       const std::vector<levels::MeasuredRun>& runs,
                       const levels::CalibrationRules& rules, CalibrationWrites writes) {
  // Starts from the calibration's own limit and stars; the WhatIsOff mode below may put back the
  // limit in use.
  NewHeader next{{now.number, c.limit, c.star1, c.star2, c.star3}, {}};
  if (writes == CalibrationWrites::WhatIsOff) {
    // A designer's limit stays while it holds; the stars follow the rules.
    if (const std::string off = levels::limitProblem(now.limit, runs, rules.winShare);
        off.empty()) {
      next.header.limit = now.limit;
    } else {
      next.note = "limit fixed: " + off + "; ";
    }
    // Star thresholds depend on the limit, so they are worked out for the one just settled on,
    // which may not be the calibration's.
    const levels::Stars s = levels::starsFor(points, runs, next.header.limit, rules.stars);
    next.header.star1 = s.star1;
    next.header.star2 = s.star2;
    next.header.star3 = s.star3;
  }
  // Measured on the final header, so the note describes what would be written in either mode.
  const levels::StarShares shares = levels::starShares(
      {next.header.star1, next.header.star2, next.header.star3}, points, runs, next.header.limit);
  next.note += fmt::format("wins {}: 2 stars {:.0f} %, 3 stars {:.0f} %, catching all {:.0f} %",
                           shares.wins, shares.botTwo, shares.botThree, shares.perfectThree);
  return next;
}

} // namespace

// Measures each level without its limit, then compares the header the rules lead to with the one
// in the file. Levels the rules cannot settle go into `unproven`, while `failed` stands for
// trouble with runs or files; the two are kept apart so that a broken run is not taken for a bad
// design.
CalibrationRun calibrateLevels(const ProveOptions& opt, const std::vector<int>& numbers,
                               CalibrationWrites writes, std::ostream& out, std::ostream& err) {
  CalibrationRun outcome;
  // The limit is off so that a run can show how many returns the level really takes instead of
  // ending at the current limit.
  const Timed t = runTimed(numbers, opt, true, err, "measured");
  std::map<int, std::vector<levels::MeasuredRun>> runs;
  for (const RunResult& r : t.results) {
    runs[r.level].push_back({r.seed, outcomeOf(r), r.score, r.needed, r.dropped, r.simSeconds});
    // A run that could not be played says nothing of the level: that is a
    // failure of its own, never a reason to draw the level again.
    if (r.result == "Error") {
      // Only the first failed run is printed; one bad file could otherwise repeat the same message
      // for every seed.
      if (!outcome.failed)
        err << "brickbreaker: level " << r.level << " seed " << r.seed
            << " could not be played: " << r.error << '\n';
      outcome.failed = true;
    }
  }
  // Leaves before any header is written, even for levels whose own runs went well.
  if (outcome.failed) return outcome;

  out << fmt::format("{:>5} {:>7} {:>7} {:>22} {:>22}  {}\n", "level", "limit", "now", "stars",
                     "now", "note");
  int changed = 0;
  for (int n : numbers) {
    // The file is read again here for its grid and present header. One that cannot be read marks
    // the outcome as failed, but the remaining levels are still handled.
    const auto text = readLevel(opt.dir, n);
    if (!text || text->error) {
      out << fmt::format("{:>5}  cannot be read{}\n", n,
                         text && text->error ? ": " + text->error->reason : "");
      outcome.failed = true;
      continue;
    }
    const levels::LevelHeader now = headerOf(*text, n);
    const int points = levels::brickPoints(text->grid);
    const levels::CalibrationRules rules = opt.rules.rulesFor(n);
    const levels::Calibration c = levels::calibrate(points, runs[n], rules);
    // No header can be justified from these runs, so the file stays untouched and the level is
    // left to the caller.
    if (!c.problem.empty()) {
      out << fmt::format("{:>5} {:>7} {:>7} {:>22} {:>22}  {}\n", n, "-", now.limit, "-",
                         fmt::format("{}/{}/{}", now.star1, now.star2, now.star3), c.problem);
      outcome.unproven.push_back(n);
      continue;
    }
    const NewHeader next = chooseHeader(now, c, points, runs[n], rules, writes);
    const levels::LevelHeader& h = next.header;
    out << fmt::format("{:>5} {:>7} {:>7} {:>22} {:>22}  {}\n", n, h.limit, now.limit,
                       fmt::format("{}/{}/{}", h.star1, h.star2, h.star3),
                       fmt::format("{}/{}/{}", now.star1, now.star2, now.star3), next.note);
    const bool differs = h.limit != now.limit || h.star1 != now.star1 || h.star2 != now.star2 ||
                         h.star3 != now.star3 || now.number != n;
    // Counted in a trial run too, where the closing line says "differ from the files" instead of
    // "written".
    changed += differs;
    // A header that already fits is not written again, so its file keeps its exact bytes.
    if (writes != CalibrationWrites::Nothing && differs &&
        !rewriteHeader(opt.dir / std::to_string(n), h, text->grid, err))
      outcome.failed = true;
  }
  out << fmt::format("\n{} levels measured with seeds {} and no limit in {:.1f} s; {} headers {}; "
                     "{} not proven\n",
                     numbers.size(), levels::describeSeeds(opt.seeds), t.wallSeconds, changed,
                     writes != CalibrationWrites::Nothing ? "written" : "differ from the files",
                     outcome.unproven.size());
  return outcome;
}

} // namespace app
