// A double tap on whatever opens a panel: the second tap, 83 ms after the
// first as a quick finger gives it, presses nothing of the panel that is
// opening, wherever it lands (on the opener's spot, or on any of the
// panel's buttons); once the panel is open, a tap there presses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/tap_layer.h"
#include "engine/widgets.h"
#include "front_door.h"
#include "play_game.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSecondTap = 0.083f; // from the first tap's touch to the second's

engine::Button* reachable(const engine::Runtime& rt, std::string_view handler,
                          std::string_view arg = {}) {
  for (engine::Button* b : engine::buttonsRunning(rt, handler, arg))
    if (engine::reachOf(rt, *b).reach == engine::Reach::Reachable) return b;
  return nullptr;
}

void tap(engine::Runtime& rt, engine::ScriptedInput& in, Vec2 at) {
  in.now().down(0, at);
  rt.frame(kFrame);
  in.now().up(0, at);
  rt.frame(kFrame);
}

// Where the shown buttons of a panel are once it has opened.
std::vector<Vec2> buttonsOf(const engine::Runtime& rt, const engine::GameObject& panel) {
  std::vector<Vec2> at;
  for (const auto& o : rt.objects()) {
    const engine::Button* b = o->get<engine::Button>();
    if (!b) continue;
    bool inside = false;
    for (const engine::GameObject* p = o.get(); p; p = p->parent()) inside = inside || p == &panel;
    if (!inside) continue;
    if (auto r = engine::reachOf(rt, *b); r.reach == engine::Reach::Reachable) at.push_back(r.at);
  }
  return at;
}

struct Opener {
  std::string panel;   // the object the tap shows
  std::string handler; // the opener's
  std::string arg{};
  friend void PrintTo(const Opener& o, std::ostream* out) { *out << o.panel; }
};

class MapDoubleTap : public testing::TestWithParam<Opener> {
protected:
  void SetUp() override { door.store->setInt("6", 1); } // the rate button too
  // The map, fresh, with the opener's spot.
  Vec2 openMap() {
    door.open("Map");
    door.frames(90); // the current level's bounce has settled
    engine::Button* b = reachable(door.rt, GetParam().handler, GetParam().arg);
    EXPECT_NE(b, nullptr) << GetParam().handler;
    return b ? engine::reachOf(door.rt, *b).at : Vec2{};
  }
  engine::GameObject& panel() { return *door.rt.find(GetParam().panel); }
  front_door::FrontDoor door;
};

TEST_P(MapDoubleTap, TheSecondTapPressesNothingOfTheOpeningPanel) {
  const Vec2 opener = openMap();
  tap(door.rt, *door.input, opener);
  ASSERT_TRUE(panel().activeSelf());
  door.run(1);
  std::vector<Vec2> spots = buttonsOf(door.rt, panel());
  ASSERT_FALSE(spots.empty());
  const std::size_t buttons = spots.size();
  spots.push_back(opener);

  for (std::size_t i = 0; i < spots.size(); ++i) {
    const Vec2 at = spots[i];
    SCOPED_TRACE(testing::Message() << "second tap at " << at.x << ", " << at.y);
    openMap();
    const auto before = door.rt.pressCount();
    tap(door.rt, *door.input, opener);
    door.rt.frame(kSecondTap - 2 * kFrame);
    tap(door.rt, *door.input, at);
    EXPECT_EQ(door.rt.pressCount(), before + 1) << "pressed " << door.rt.lastPressed();
    EXPECT_EQ(door.rt.sceneName(), "Map");
    if (i == buttons) continue; // the opener's spot: the open panel's card
    door.run(0.5f);
    tap(door.rt, *door.input, at);
    EXPECT_EQ(door.rt.pressCount(), before + 2) << "an open panel's button took no tap";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, MapDoubleTap,
                         testing::Values(Opener{"PlayPopup", "OnClickLevels", "1"},
                                         Opener{"SettingsPanel", "ShowCloseSettings"},
                                         Opener{"DailyBonusPanel", "ShowHideDailyBonus"}),
                         [](const auto& info) { return info.param.panel; });

TEST(GameDoubleTap, TheSecondTapPressesNothingOfTheOpeningPausePanel) {
  play_test::PlayGame g;
  auto& in = *dynamic_cast<engine::ScriptedInput*>(g.rt.inputSource());
  auto pauseAt = [&] {
    g.load();
    g.play();
    g.run(0.5f);
    return engine::reachOf(g.rt, *reachable(g.rt, "ShowPause")).at;
  };
  const Vec2 opener = pauseAt();
  tap(g.rt, in, opener);
  engine::GameObject& popup = *g.rt.find("PausePopup");
  ASSERT_TRUE(popup.activeSelf());
  g.run(1);
  std::vector<Vec2> spots = buttonsOf(g.rt, popup);
  ASSERT_GE(spots.size(), 5u);
  spots.push_back(opener);
  for (const Vec2 at : spots) {
    SCOPED_TRACE(testing::Message() << "second tap at " << at.x << ", " << at.y);
    pauseAt();
    const auto before = g.rt.pressCount();
    tap(g.rt, in, opener);
    g.rt.frame(kSecondTap - 2 * kFrame);
    tap(g.rt, in, at);
    EXPECT_EQ(g.rt.pressCount(), before + 1) << "pressed " << g.rt.lastPressed();
    EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  }
}

} // namespace
