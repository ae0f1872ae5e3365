// Every button of the screens carries the name of the handler its press
// runs, the names scripts press them by (the README lists them).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/map_scene.h"
#include "engine/widgets.h"
#include "play_game.h"

namespace {

std::set<std::string> handlers(const engine::Runtime& rt) {
  std::set<std::string> names;
  for (const auto& o : rt.objects())
    if (const auto* b = o->get<engine::Button>()) {
      EXPECT_FALSE(b->handler.empty()) << o->name() << " has no handler name";
      names.insert(b->handler);
    }
  return names;
}

TEST(ButtonHandlers, EveryButtonOfTheLevelNamesItsHandler) {
  play_test::PlayGame g;
  g.load();
  EXPECT_THAT(handlers(g.rt),
              testing::UnorderedElementsAre("ShowPause", "SoundClick", "MusicClick", "ContinueGame",
                                            "AgainLevel", "ShowRewarded", "GoMap", "NextLevel",
                                            "RetryLevel", "Rateus", "CloseRateUs"));
}

TEST(ButtonHandlers, TheMapsPlayButtonRunsPlayGame) {
  engine::Runtime rt;
  rt.addScene("Map", [](engine::Runtime& r) { app::buildMapScene(r); });
  rt.loadSceneNow("Map");
  EXPECT_THAT(handlers(rt), testing::ElementsAre("PlayGame"));
}

} // namespace
