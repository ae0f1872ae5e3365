#pragma once
// A level's return limit and star scores from how the bot played it with
// no limit in its way, run by run. The rules (scenes/level_generator.toml
// gives their values and reasons):
//
// - A level whose median run takes `median_seconds` or more is a grind
//   and cannot be calibrated.
// - The limit is the fewest returns with which a set share of the runs
//   (`win_share`) still wins, and never less than the median win's
//   returns with the level's margin on top.
// - One star for any win: every win scores at least what its bricks are
//   worth. Three at a score that a player who catches every star pickup
//   reaches in `perfect_catch_share` of the wins (the run's bricks and
//   every star it dropped), and that the bot reaches in about
//   `bot_three_star` of its wins when that is lower. Two at the bot's
//   median win. Each at least `star_step` (two pickups) above the last.
#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_file.h"

namespace levels {

enum class Outcome { Won, Lose, Timeout, Error };

// One run with no limit: `needed` is the least limit with which the run
// goes exactly as it went (for a win: wins; for a run out of time: the
// most it ever fell behind); `dropped` the points of the star pickups it
// dropped, caught or not.
struct MeasuredRun {
  std::uint64_t seed = 0;
  Outcome result = Outcome::Error;
  int score = 0;
  int needed = 0;
  int dropped = 0;
  double seconds = 0; // simulated, to its end
};

struct StarRules {
  int perfectCatchShare = 85; // % of a perfect catcher's wins with three stars, at least
  int botThreeStar = 22;      // % of the bot's wins with three stars, aimed at
  int botTwoStar = 50;        // % of the bot's wins with two stars or more, aimed at
  int step = 200;             // points between two thresholds, at least
};

struct CalibrationRules {
  double winShare = 0.95;     // of the runs, won within the limit
  double margin = 0.3;        // over the median win's returns, at least
  double medianSeconds = 1e9; // a median run this long is a grind
  StarRules stars;
};

struct Calibration {
  int limit = 0;
  int star1 = 0, star2 = 0, star3 = 0;
  int medianNeeded = 0;
  std::string problem; // empty when the level can ship with these values
};

Calibration calibrate(int brickPoints, const std::vector<MeasuredRun>& runs,
                      const CalibrationRules& rules);

// Why `limit` does not hold for these runs (fewer than `winShare` of them
// win within it, or one runs out of time within it); empty when it holds.
std::string limitProblem(int limit, const std::vector<MeasuredRun>& runs, double winShare);

struct Stars {
  int star1 = 0, star2 = 0, star3 = 0;
};
// The star scores from the wins within `limit` (with none, the lowest the
// rules allow).
Stars starsFor(int brickPoints, const std::vector<MeasuredRun>& runs, int limit,
               const StarRules& rules);

// Shares (in %) of the wins within `limit` that reach two and three stars,
// for the bot and for a player catching every star pickup.
struct StarShares {
  int wins = 0;
  double botTwo = 0, botThree = 0, perfectThree = 0;
};
StarShares starShares(const Stars& stars, int brickPoints, const std::vector<MeasuredRun>& runs,
                      int limit);

// The sum of pointsToClear over the grid.
int brickPoints(const Grid& grid);

} // namespace levels
