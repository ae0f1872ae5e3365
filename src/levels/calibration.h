#pragma once
// A level's return limit and star scores from how the bot played it with
// no limit in its way: what it needed and what it scored, seed by seed.
//
// - The limit gives the returns the bot needed in its median win plus a
//   margin that shrinks from 60 % at level 1 to 15 % at level 500, and
//   never less than that median. It is raised where needed so that the
//   prover's own seeds hold: seed 1 (the one a quick check plays) wins and
//   at least 3 of the seeds 1 to 5 win, within the limit.
// - One star for any win: every win scores at least what its bricks are
//   worth. Two stars at the median winning score, three at the score the
//   bot reached in about one win in five (each at least 10 above the last).
#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_file.h"

namespace levels {

// The seeds the prover plays by default, and the wins it asks of them.
inline constexpr int kProofSeeds = 5;
inline constexpr int kProofWins = 3;

enum class Outcome { Won, Lose, Timeout, Error };

// One run with no limit: `needed` is the least limit with which the run
// goes exactly as it went (for a win: wins; for a run out of time: the
// most it ever fell behind).
struct MeasuredRun {
  std::uint64_t seed = 0;
  Outcome result = Outcome::Error;
  int score = 0;
  int needed = 0;
};

struct Calibration {
  int limit = 0;
  int star1 = 0, star2 = 0, star3 = 0;
  int medianNeeded = 0;
  bool raised = false; // the limit went up for the prover's seeds
  std::string problem; // empty when the level can ship with these values
};

// The margin over the median win's returns at level n.
double limitMargin(int n);

Calibration calibrate(int n, int brickPoints, const std::vector<MeasuredRun>& runs);

// Why the prover's seeds do not hold with this limit (seed 1 loses, fewer
// than 3 of the seeds 1 to 5 win, or one of them runs out of time); empty
// when they hold.
std::string limitProblem(int limit, const std::vector<MeasuredRun>& runs);

struct Stars {
  int star1 = 0, star2 = 0, star3 = 0;
};
// The star scores from the wins within `limit` (there must be one).
Stars starsFor(int brickPoints, const std::vector<MeasuredRun>& runs, int limit);
// Stars that say little: a win without a star, stars that do not rise, or
// the third star in most of the wins within `limit`.
bool starsPlainlyOff(const Stars& stars, int brickPoints, const std::vector<MeasuredRun>& runs,
                     int limit);

// The sum of pointsToClear over the grid.
int brickPoints(const Grid& grid);

} // namespace levels
