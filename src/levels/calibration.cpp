/*
 * Turns measured runs into a limit on returns and three star scores. The limit starts from the
 * median winning run plus a margin that shrinks as `n` grows, is raised where the proof seeds need
 * more, and is then checked for problems that remain. Stars come last, because they are drawn from
 * wins that fit the final limit.
 */
#include "levels/calibration.h"

#include <algorithm>
#include <cmath>

namespace levels {
namespace {

constexpr int kStarStep = 10; // scores come in tens

int roundedDown(int score) { return score / kStarStep * kStarStep; }

bool proofSeed(std::uint64_t seed) { return seed >= 1 && seed <= kProofSeeds; }

// The least limit at or above `limit` with which the prover's seeds hold
// as far as a higher limit can make them: seed 1's win and the third win
// of the seeds 1 to 5.
int raisedForProof(int limit, const std::vector<MeasuredRun>& runs) {
  std::vector<int> proofWins;
  for (const MeasuredRun& r : runs) {
    if (!proofSeed(r.seed) || r.result != Outcome::Won) continue;
    proofWins.push_back(r.needed);
    if (r.seed == 1) limit = std::max(limit, r.needed);
  }
  std::sort(proofWins.begin(), proofWins.end());
  // With too few wins the limit is left as it is, and limitProblem reports the shortage.
  if (proofWins.size() >= static_cast<std::size_t>(kProofWins))
    limit = std::max(limit, proofWins[kProofWins - 1]);
  return limit;
}

std::vector<int> winningScores(const std::vector<MeasuredRun>& runs, int limit) {
  std::vector<int> scores;
  for (const MeasuredRun& r : runs)
    if (r.result == Outcome::Won && r.needed <= limit) scores.push_back(r.score);
  // Ascending order matters: starsFor picks its scores by index.
  std::sort(scores.begin(), scores.end());
  return scores;
}

} // namespace

double limitMargin(int n) {
  // Falls in a straight line from 0.6 at n = 1 to 0.15 at n = 500 and stays flat outside that
  // range.
  const double t = std::clamp((n - 1) / 499.0, 0.0, 1.0);
  return 0.6 - 0.45 * t;
}

int brickPoints(const Grid& grid) {
  int sum = 0;
  for (const auto& row : grid)
    for (int code : row) sum += pointsToClear(code);
  return sum;
}

// An empty string means that the limit holds. Runs of other seeds are ignored, and a missing seed
// 1 is reported as not winning.
std::string limitProblem(int limit, const std::vector<MeasuredRun>& runs) {
  int wins = 0;
  bool seedOneWins = false;
  for (const MeasuredRun& r : runs) {
    if (!proofSeed(r.seed)) continue;
    if (r.seed == 1 && r.result != Outcome::Won) return "seed 1 does not win even with no limit";
    const bool won = r.result == Outcome::Won && r.needed <= limit;
    wins += won;
    seedOneWins = seedOneWins || (r.seed == 1 && won);
    // A run that times out with no limit would time out within this one
    // too, unless the limit ends it first.
    if (r.result == Outcome::Timeout && r.needed <= limit)
      return "seed " + std::to_string(r.seed) + " runs out of time within " +
             std::to_string(limit) + " returns";
  }
  if (!seedOneWins) return "seed 1 does not win within " + std::to_string(limit) + " returns";
  if (wins < kProofWins)
    return std::to_string(wins) + " of the seeds 1 to " + std::to_string(kProofSeeds) +
           " win within " + std::to_string(limit) + " returns";
  return {};
}

Stars starsFor(int points, const std::vector<MeasuredRun>& runs, int limit) {
  const std::vector<int> scores = winningScores(runs, limit);
  Stars s;
  s.star1 = points;
  if (scores.empty()) return {points, points + kStarStep, points + 2 * kStarStep};
  const std::size_t w = scores.size();
  // Ten wins give scores[4], the lower median, here and scores[8] for star3, which the best two
  // reach. Rounding down keeps each picked score at or above its star, unless the minimum step of
  // 10 pushes the star higher.
  s.star2 = std::max(roundedDown(scores[(w - 1) / 2]), s.star1 + kStarStep);
  const std::size_t top = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(w / 5.0)));
  s.star3 = std::max(roundedDown(scores[w - top]), s.star2 + kStarStep);
  return s;
}

bool starsPlainlyOff(const Stars& stars, int points, const std::vector<MeasuredRun>& runs,
                     int limit) {
  if (stars.star1 > points || stars.star1 >= stars.star2 || stars.star2 >= stars.star3) return true;
  const std::vector<int> scores = winningScores(runs, limit);
  const auto three =
      std::count_if(scores.begin(), scores.end(), [&](int score) { return score >= stars.star3; });
  // More than half of the wins reach three stars: 3 of 5 is off, 2 of 4 is not. Without wins it is
  // 0 > 0, so false.
  return 2 * static_cast<std::size_t>(three) > scores.size();
}

Calibration calibrate(int n, int points, const std::vector<MeasuredRun>& runs) {
  Calibration c;
  std::vector<int> needed;
  for (const MeasuredRun& r : runs)
    if (r.result == Outcome::Won) needed.push_back(r.needed);
  if (needed.empty()) {
    c.problem = "never won, even with no limit";
    return c;
  }
  std::sort(needed.begin(), needed.end());
  c.medianNeeded = needed[needed.size() / 2]; // the upper median: never below it
  // (A hair below, so that 60 * 1.6 is 96 and not 97 by rounding.)
  const double withMargin = c.medianNeeded * (1 + limitMargin(n)) - 1e-9;
  // The `+ 1` matters for a median of 0, where the margin adds nothing; the limit is then 1.
  const int wanted = std::max(static_cast<int>(std::ceil(withMargin)), c.medianNeeded + 1);
  c.limit = raisedForProof(wanted, runs);
  c.raised = c.limit > wanted;
  // Checked after raising, since a higher limit can also let in a run that times out.
  c.problem = limitProblem(c.limit, runs);
  const Stars s = starsFor(points, runs, c.limit);
  c.star1 = s.star1;
  c.star2 = s.star2;
  c.star3 = s.star3;
  return c;
}

} // namespace levels
