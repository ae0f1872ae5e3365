#include "levels/calibration.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace levels {
namespace {

constexpr int kScoreStep = 10; // scores come in tens

int roundedDown(int score) { return score / kScoreStep * kScoreStep; }

bool withinLimit(const MeasuredRun& r, int limit) {
  return r.result == Outcome::Won && r.needed <= limit;
}

// What a player who catches every star pickup of this run scores: its
// bricks and every star it dropped.
int perfectScore(const MeasuredRun& r, int points) { return std::max(r.score, points + r.dropped); }

std::vector<int> sortedScores(const std::vector<MeasuredRun>& runs, int limit, int points,
                              bool perfect) {
  std::vector<int> scores;
  for (const MeasuredRun& r : runs)
    if (withinLimit(r, limit)) scores.push_back(perfect ? perfectScore(r, points) : r.score);
  std::sort(scores.begin(), scores.end());
  return scores;
}

// The score that `share` % of the (ascending) scores reach or pass.
int reachedBy(const std::vector<int>& ascending, double share) {
  const auto w = static_cast<double>(ascending.size());
  const auto at =
      static_cast<std::size_t>(std::clamp(std::floor(w * (1 - share / 100.0)), 0.0, w - 1));
  return roundedDown(ascending[at]);
}

double shareAtLeast(const std::vector<int>& scores, int threshold) {
  if (scores.empty()) return 0;
  const auto n = std::count_if(scores.begin(), scores.end(), [&](int s) { return s >= threshold; });
  return 100.0 * static_cast<double>(n) / static_cast<double>(scores.size());
}

} // namespace

int brickPoints(const Grid& grid) {
  int sum = 0;
  for (const auto& row : grid)
    for (int code : row) sum += pointsToClear(code);
  return sum;
}

std::string limitProblem(int limit, const std::vector<MeasuredRun>& runs, double winShare) {
  if (runs.empty()) return "no runs";
  int wins = 0;
  for (const MeasuredRun& r : runs) {
    wins += withinLimit(r, limit);
    // A run that times out with no limit would time out within this one
    // too, unless the limit ends it first.
    if (r.result == Outcome::Timeout && r.needed <= limit)
      return fmt::format("seed {} runs out of time within {} returns", r.seed, limit);
  }
  const double share = static_cast<double>(wins) / static_cast<double>(runs.size());
  if (share + 1e-9 < winShare)
    return fmt::format("{} of {} runs win within {} returns ({:.0f} %, {:.0f} % wanted)", wins,
                       runs.size(), limit, 100 * share, 100 * winShare);
  return {};
}

Stars starsFor(int points, const std::vector<MeasuredRun>& runs, int limit,
               const StarRules& rules) {
  Stars s;
  s.star1 = points;
  const std::vector<int> bot = sortedScores(runs, limit, points, false);
  if (bot.empty()) return {points, points + rules.step, points + 2 * rules.step};
  const std::vector<int> perfect = sortedScores(runs, limit, points, true);
  // Skill first: catching every pickup must be worth three stars; the
  // bot's share decides only below that.
  const int forCatchers = reachedBy(perfect, rules.perfectCatchShare);
  s.star3 =
      std::max(std::min(reachedBy(bot, rules.botThreeStar), forCatchers), s.star1 + 2 * rules.step);
  s.star2 =
      std::clamp(reachedBy(bot, rules.botTwoStar), s.star1 + rules.step, s.star3 - rules.step);
  return s;
}

StarShares starShares(const Stars& stars, int points, const std::vector<MeasuredRun>& runs,
                      int limit) {
  const std::vector<int> bot = sortedScores(runs, limit, points, false);
  const std::vector<int> perfect = sortedScores(runs, limit, points, true);
  return {static_cast<int>(bot.size()), shareAtLeast(bot, stars.star2),
          shareAtLeast(bot, stars.star3), shareAtLeast(perfect, stars.star3)};
}

Calibration calibrate(int points, const std::vector<MeasuredRun>& runs,
                      const CalibrationRules& rules) {
  Calibration c;
  std::vector<int> needed;
  for (const MeasuredRun& r : runs)
    if (r.result == Outcome::Won) needed.push_back(r.needed);
  if (needed.empty()) {
    c.problem = "never won, even with no limit";
    return c;
  }
  std::vector<double> seconds;
  for (const MeasuredRun& r : runs) seconds.push_back(r.seconds);
  std::sort(seconds.begin(), seconds.end());
  if (const double m = seconds[(seconds.size() - 1) / 2]; m >= rules.medianSeconds) {
    c.problem = fmt::format("a grind: the median run takes {:.0f} simulated s", m);
    return c;
  }
  std::sort(needed.begin(), needed.end());
  c.medianNeeded = needed[needed.size() / 2]; // the upper median: never below it
  // The fewest returns with which the wanted share of all runs wins.
  const auto wantedWins =
      static_cast<std::size_t>(std::ceil(rules.winShare * static_cast<double>(runs.size()) - 1e-9));
  const int forShare = needed[std::min(needed.size(), std::max<std::size_t>(wantedWins, 1)) - 1];
  // (A hair below, so that 60 * 1.6 is 96 and not 97 by rounding.)
  const double withMargin = c.medianNeeded * (1 + rules.margin) - 1e-9;
  c.limit = std::max({forShare, static_cast<int>(std::ceil(withMargin)), c.medianNeeded + 1});
  c.problem = limitProblem(c.limit, runs, rules.winShare);
  const Stars s = starsFor(points, runs, c.limit, rules.stars);
  c.star1 = s.star1;
  c.star2 = s.star2;
  c.star3 = s.star3;
  return c;
}

} // namespace levels
