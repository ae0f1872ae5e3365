// Return limits and star scores from the bot's runs with no limit.
#include "levels/calibration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using levels::MeasuredRun;
using levels::Outcome;

MeasuredRun won(std::uint64_t seed, int needed, int score) {
  return {seed, Outcome::Won, score, needed};
}

// Ten wins needing 10, 20, ..., 100 returns and scoring 1000, 1100, ....
std::vector<MeasuredRun> tenWins() {
  std::vector<MeasuredRun> runs;
  for (int i = 0; i < 10; ++i)
    runs.push_back(won(static_cast<std::uint64_t>(i + 1), 10 * (i + 1), 1000 + 100 * i));
  return runs;
}

levels::CalibrationRules rules(double winShare = 0.9, double margin = 0.6) {
  levels::CalibrationRules r;
  r.winShare = winShare;
  r.margin = margin;
  return r;
}

TEST(LevelCalibration, LimitLetsTheWantedShareOfRunsWin) {
  // The upper median of 10..100 is 60; 60 * 1.6 is 96.
  const auto margin = levels::calibrate(900, tenWins(), rules(0.5, 0.6));
  EXPECT_TRUE(margin.problem.empty()) << margin.problem;
  EXPECT_EQ(margin.medianNeeded, 60);
  EXPECT_EQ(margin.limit, 96);
  // 90 % of ten runs: the ninth needs 90; all ten: 100.
  EXPECT_EQ(levels::calibrate(900, tenWins(), rules(0.9, 0.1)).limit, 90);
  EXPECT_EQ(levels::calibrate(900, tenWins(), rules(1.0, 0.1)).limit, 100);
  // Never below the median win, however small the margin.
  std::vector<MeasuredRun> tiny{won(1, 1, 100), won(2, 1, 100), won(3, 1, 100), won(4, 1, 100),
                                won(5, 1, 100)};
  EXPECT_EQ(levels::calibrate(100, tiny, rules(0.9, 0)).limit, 2);
  EXPECT_EQ(levels::limitProblem(89, tenWins(), 0.9),
            "8 of 10 runs win within 89 returns (80 %, 90 % wanted)");
  EXPECT_EQ(levels::limitProblem(90, tenWins(), 0.9), "");
}

// Wins scoring the bricks' 1000 and what they caught; each dropped
// `dropped` points of stars.
std::vector<MeasuredRun> caught(const std::vector<int>& extra, int dropped) {
  std::vector<MeasuredRun> runs;
  for (std::size_t i = 0; i < extra.size(); ++i)
    runs.push_back({i + 1, Outcome::Won, 1000 + extra[i], 10, dropped});
  return runs;
}

TEST(LevelCalibration, ThreeStarsForCatchingEveryPickupTwoForTheMedianWin) {
  // Twenty wins: the bot caught 0..950 of 1000 points dropped each time.
  std::vector<int> extra;
  for (int i = 0; i < 20; ++i) extra.push_back(50 * i);
  const auto c = levels::calibrate(1000, caught(extra, 1000), rules());
  EXPECT_EQ(c.star1, 1000); // what the bricks are worth: any win
  EXPECT_EQ(c.star2, 1500); // the bot's median win
  EXPECT_EQ(c.star3, 1750); // one bot win in four
  const auto shares =
      levels::starShares({c.star1, c.star2, c.star3}, 1000, caught(extra, 1000), c.limit);
  EXPECT_EQ(shares.wins, 20);
  EXPECT_DOUBLE_EQ(shares.botThree, 25);
  EXPECT_DOUBLE_EQ(shares.botTwo, 50);
  EXPECT_DOUBLE_EQ(shares.perfectThree, 100); // every catcher scores 2000
}

TEST(LevelCalibration, CatchingEverythingOutranksTheBotsShare) {
  // The bot catches nearly all, and pickups are few: catchers must still
  // get three stars, whatever share of the bot's wins that gives.
  std::vector<MeasuredRun> runs;
  for (int i = 0; i < 20; ++i)
    runs.push_back({static_cast<std::uint64_t>(i + 1), Outcome::Won, 1000 + 30 * i, 10, 30 * i});
  const auto c = levels::calibrate(1000, runs, rules());
  // 85 % of the catchers reach 1090; the thresholds stay two pickups apart.
  EXPECT_EQ(c.star3, 1400);
  EXPECT_EQ(c.star2, 1200);
  const auto few = levels::calibrate(1000, caught({0, 0, 0, 0, 0}, 0), rules());
  EXPECT_EQ(few.star2, 1200);
  EXPECT_EQ(few.star3, 1400);
}

TEST(LevelCalibration, SaysWhyALevelCannotBeCalibrated) {
  struct Case {
    std::vector<MeasuredRun> runs;
    std::string problem;
  };
  const MeasuredRun lost2{2, Outcome::Lose, 300, 40}, lost3{3, Outcome::Lose, 300, 40};
  const std::vector<Case> cases{
      {{{1, Outcome::Lose, 300, 40}}, "never won"},
      {{won(1, 10, 500), lost2, lost3, won(4, 10, 500), won(5, 10, 500)}, "3 of 5 runs win within"},
      // Out of time after 20 returns: any limit the wins need lets it run out.
      {{won(1, 30, 500), {2, Outcome::Timeout, 300, 20}, won(3, 30, 500), won(4, 30, 500)},
       "seed 2 runs out of time"},
  };
  auto slow = tenWins();
  for (std::size_t i = 0; i < 6; ++i) slow[i].seconds = 130;
  for (const Case& k : cases) {
    const auto c = levels::calibrate(400, k.runs, rules(0.7));
    EXPECT_NE(c.problem.find(k.problem), std::string::npos) << c.problem;
  }
  // A level whose median run is long is a grind, however well it is won.
  auto grind = rules(0.7);
  grind.medianSeconds = 120;
  EXPECT_EQ(levels::calibrate(400, slow, grind).problem,
            "a grind: the median run takes 130 simulated s");
  for (auto& r : slow) r.seconds = 0;
  EXPECT_EQ(levels::calibrate(400, slow, grind).problem, "");
  // A run out of time after more returns than the limit gives is lost
  // before it can time out: no problem.
  const auto ok = levels::calibrate(
      400, {won(1, 30, 500), {2, Outcome::Timeout, 300, 400}, won(3, 30, 500), won(4, 30, 500)},
      rules(0.7));
  EXPECT_TRUE(ok.problem.empty()) << ok.problem;
}

TEST(LevelCalibration, BrickPointsAreWhatEveryWinScoresAtLeast) {
  levels::Grid g{};
  g[0] = {23, 22, 21, 10, 20, 0, 99, 1, 0, 0};
  EXPECT_EQ(levels::brickPoints(g), 200 + 100 + 50 + 20 + 20);
}

} // namespace
