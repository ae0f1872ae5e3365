// The autoplay bot in the real "Game" scene, attempt after attempt: every
// new ball on the paddle is played with a fresh aim, never with the plan
// left from the rally before.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "levels/keys.h"
#include "platform/run/headless_run.h"
#include "play_game.h"

namespace {

using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;

// No return allowed: every attempt ends at its first return, or earlier
// when the ball is not caught at all. The bottom row sends the launched
// ball back at once, so its aim is planned as it leaves the bricks.
std::string oneReturnLevel() {
  const std::string row = gridRow({10, 11, 12, 13, 14, 15, 10, 11, 12, 13});
  std::vector<std::string> rows(13, gridRow({}));
  rows.push_back(row);
  return levelText(0, 100, 200, 300, rows);
}

// The first attempt is played with the booster's extra-large paddle, the
// ones after it ("again") with the regular paddle, on which an aim planned
// for the wide one would leave the ball beside it.
TEST(AppAutoplay, EveryNewBallIsCaughtWithAFreshAim) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    PlayGame g({{1, oneReturnLevel()}});
    keys::Paddle.set(*g.store, 1);
    g.rt.random().reseed(seed);
    keys::CurrentLevel.set(*g.store, 1);
    g.rt.loadSceneNow("Game");
    std::ostringstream out, err;
    app::AutoplayOptions opt;
    opt.levels = 3;
    opt.maxSeconds = 60;
    opt.seed = seed;
    app::AutoplayDriver driver(g.rt, opt, out, err);
    platform::HeadlessRun run;
    run.driver = &driver;
    ASSERT_EQ(platform::runHeadless(g.rt, run), 0) << err.str();
    std::istringstream lines(out.str());
    int played = 0;
    for (std::string line; std::getline(lines, line); ++played) {
      // The return spent, not the ball fallen past the paddle.
      const auto result = nlohmann::json::parse(line);
      EXPECT_EQ(result["LimitLevel"], -1) << "seed " << seed << ": " << line;
    }
    EXPECT_EQ(played, *opt.levels);
  }
}

} // namespace
