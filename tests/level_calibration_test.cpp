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

TEST(LevelCalibration, LimitIsTheMedianWinWithAMarginThatShrinks) {
  EXPECT_DOUBLE_EQ(levels::limitMargin(1), 0.6);
  EXPECT_DOUBLE_EQ(levels::limitMargin(500), 0.15);
  EXPECT_GT(levels::limitMargin(100), levels::limitMargin(300));
  // The upper median of 10..100 is 60.
  const auto early = levels::calibrate(1, 900, tenWins());
  EXPECT_TRUE(early.problem.empty()) << early.problem;
  EXPECT_EQ(early.medianNeeded, 60);
  EXPECT_EQ(early.limit, 96); // 60 * 1.6
  EXPECT_FALSE(early.raised);
  const auto late = levels::calibrate(500, 900, tenWins());
  EXPECT_EQ(late.limit, 69); // 60 * 1.15
  // Never below the median win, however small the margin.
  std::vector<MeasuredRun> tiny{won(1, 1, 100), won(2, 1, 100), won(3, 1, 100), won(4, 1, 100),
                                won(5, 1, 100)};
  EXPECT_EQ(levels::calibrate(500, 100, tiny).limit, 2);
}

TEST(LevelCalibration, StarsFromTheWinningScores) {
  const auto c = levels::calibrate(1, 900, tenWins());
  EXPECT_EQ(c.star1, 900);  // what the bricks are worth: any win
  EXPECT_EQ(c.star2, 1400); // the median winning score (within the limit of 96: 9 wins)
  EXPECT_EQ(c.star3, 1700); // reached by 2 of those 9 wins
  // Stars always rise, even when every win scores the same.
  std::vector<MeasuredRun> flat;
  for (std::uint64_t s = 1; s <= 5; ++s) flat.push_back(won(s, 10, 500));
  const auto f = levels::calibrate(1, 500, flat);
  EXPECT_EQ(f.star1, 500);
  EXPECT_EQ(f.star2, 510);
  EXPECT_EQ(f.star3, 520);
}

TEST(LevelCalibration, TheProversSeedsHold) {
  // Seed 1 needs far more than the median: the limit goes up to it.
  auto runs = tenWins();
  runs[0].needed = 150;
  const auto c = levels::calibrate(500, 900, runs);
  EXPECT_EQ(c.limit, 150);
  EXPECT_TRUE(c.raised);
  EXPECT_TRUE(c.problem.empty());
  EXPECT_EQ(levels::limitProblem(c.limit, runs), "");
  EXPECT_NE(levels::limitProblem(149, runs).find("seed 1 does not win within 149"),
            std::string::npos);
}

TEST(LevelCalibration, SaysWhyALevelCannotBeCalibrated) {
  struct Case {
    std::vector<MeasuredRun> runs;
    std::string problem;
  };
  const MeasuredRun lost2{2, Outcome::Lose, 300, 40}, lost3{3, Outcome::Lose, 300, 40},
      lost4{4, Outcome::Lose, 300, 40};
  const std::vector<Case> cases{
      {{{1, Outcome::Lose, 300, 40}}, "never won"},
      {{{1, Outcome::Timeout, 300, 400}, won(2, 10, 500), won(3, 10, 500), won(4, 10, 500)},
       "seed 1 does not win even with no limit"},
      {{won(1, 10, 500), lost2, lost3, lost4, won(5, 10, 500)}, "2 of the seeds 1 to 5 win"},
      // Out of time after 20 returns: any limit the wins need lets it run out.
      {{won(1, 30, 500), {2, Outcome::Timeout, 300, 20}, won(3, 30, 500), won(4, 30, 500)},
       "seed 2 runs out of time"},
  };
  for (const Case& k : cases) {
    const auto c = levels::calibrate(100, 400, k.runs);
    EXPECT_NE(c.problem.find(k.problem), std::string::npos) << c.problem;
  }
  // A run out of time after more returns than the limit gives is lost
  // before it can time out: no problem.
  const auto ok = levels::calibrate(
      100, 400,
      {won(1, 30, 500), {2, Outcome::Timeout, 300, 400}, won(3, 30, 500), won(4, 30, 500)});
  EXPECT_TRUE(ok.problem.empty()) << ok.problem;
}

TEST(LevelCalibration, BrickPointsAreWhatEveryWinScoresAtLeast) {
  levels::Grid g{};
  g[0] = {23, 22, 21, 10, 20, 0, 99, 1, 0, 0};
  EXPECT_EQ(levels::brickPoints(g), 200 + 100 + 50 + 20 + 20);
}

TEST(LevelCalibration, StarsThatSayLittleAreTold) {
  const auto runs = tenWins();
  // Most wins get the third star: it means little.
  EXPECT_TRUE(levels::starsPlainlyOff({540, 760, 1000}, 900, runs, 100));
  // A win without a star, and stars that do not rise.
  EXPECT_TRUE(levels::starsPlainlyOff({1000, 1200, 1500}, 900, runs, 100));
  EXPECT_TRUE(levels::starsPlainlyOff({900, 900, 1500}, 900, runs, 100));
  EXPECT_FALSE(levels::starsPlainlyOff({900, 1400, 1800}, 900, runs, 100));
}

} // namespace
