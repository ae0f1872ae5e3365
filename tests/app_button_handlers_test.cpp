// Every button of the screens carries the name of the handler its press
// runs, the names scripts press them by (docs/scripts-and-recordings.md lists them).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/map_scene.h"
#include "app/start_scene.h"
#include "engine/widgets.h"
#include "levels/level.h"
#include "play_game.h"

namespace {

// Gathers the distinct handler names in the scene, those of closed popups included. Buttons that
// share a handler, such as the sound switches, count once, so a match on the result says nothing
// of how many buttons there are.
std::set<std::string> handlers(const engine::Runtime& rt) {
  std::set<std::string> names;
  for (const auto& o : rt.objects())
    if (const auto* b = o->get<engine::Button>()) {
      // Not fatal, so one run reports every unnamed button; the empty name also enters the set and
      // fails the caller's match.
      EXPECT_FALSE(b->handler.empty()) << o->name() << " has no handler name";
      names.insert(b->handler);
    }
  return names;
}

TEST(ButtonHandlers, EveryButtonOfTheLevelNamesItsHandler) {
  play_test::PlayGame g;
  g.load();
  // The match is exact: adding, renaming or dropping a handler fails here until this list follows.
  EXPECT_THAT(handlers(g.rt),
              testing::UnorderedElementsAre("ShowPause", "SoundClick", "MusicClick", "ContinueGame",
                                            "AgainLevel", "ShowRewarded", "GoMap", "NextLevel",
                                            "RetryLevel", "Rateus", "CloseRateUs", "WatchAgain"));
}

TEST(ButtonHandlers, EveryButtonOfTheMapNamesItsHandlerAndLevelButtonsTheirNumber) {
  engine::Runtime rt;
  auto files = std::make_unique<engine::MemoryResources>();
  // One file per level, keyed from 1; the 45 here is the button count expected below.
  for (int n = 1; n <= 45; ++n) files->put("Levels/" + std::to_string(n), play_test::quietLevel());
  rt.setResources(std::move(files));
  rt.addScene("Map", [](engine::Runtime& r) { app::buildMapScene(r); });
  rt.loadSceneNow("Map");
  rt.frame(1 / 60.0f); // the copies of the hand-made buttons
  EXPECT_THAT(handlers(rt),
              testing::UnorderedElementsAre(
                  "OnClickLevels", "ClosePlay", "PlayGame", "ShowCloseSettings", "SoundClick",
                  "MusicClick", "GoToStart", "RateUs", "BuyFireball", "BuyPaddle", "BuyLimits",
                  "ShowHideDailyBonus", "WatchVideo", "GoToMyLevel"));
  const auto levels = engine::buttonsRunning(rt, "OnClickLevels");
  ASSERT_EQ(levels.size(), 45u);
  for (int n : {1, 20, 21, 45}) {
    // The number as argument must narrow the 45 buttons to one, so "21" finds a single button,
    // whose Level must also say 21. A duplicate or missing argument stops the test before one[0]
    // is read.
    const auto one = engine::buttonsRunning(rt, "OnClickLevels", std::to_string(n));
    ASSERT_EQ(one.size(), 1u) << n;
    EXPECT_EQ(one[0]->gameObject().get<Level>()->LevelNumber, n);
  }
}

TEST(ButtonHandlers, TheStartScreensButtonSwitchesTheScene) {
  engine::Runtime rt;
  rt.addScene("Start", [](engine::Runtime& r) { app::buildStartScene(r, {}); });
  rt.loadSceneNow("Start");
  // A second button would pass only if it ran SwitchScene too.
  EXPECT_THAT(handlers(rt), testing::ElementsAre("SwitchScene"));
}

} // namespace
