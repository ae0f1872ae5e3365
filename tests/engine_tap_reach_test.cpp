// Where a button is on the screen and whether a tap can reach it: one
// answer, from the tap layers, for the game's touches and for scripts. The
// buttons of a world canvas (the level map's) plug into the same answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime.h"
#include "engine/tap_layer.h"
#include "engine/widgets.h"

namespace {

using engine::GameObject;
using engine::Reach;
using engine::Vec2;

constexpr float kDt = 1.0f / 60.0f;

// Screen-space buttons on a canvas of the 540 x 960 screen (half the
// reference layout).
class TapReach : public testing::Test {
protected:
  TapReach() {
    canvas = &rt.create("Canvas");
    canvas->add<engine::Canvas>();
  }
  engine::Button& button(GameObject& parent, std::string name, Vec2 at, Vec2 size = {200, 200}) {
    GameObject& o = engine::makeWidget(rt, parent, std::move(name), {0.5f, 0.5f}, at, size);
    auto& b = o.add<engine::Button>();
    b.handler = "ShowPause";
    b.addListener([this] { ++presses; });
    return b;
  }
  GameObject& panel(std::string name, bool modal = true) {
    GameObject& o = engine::makeWidget(rt, *canvas, std::move(name), {0.5f, 0.5f}, {}, {800, 800});
    o.add<engine::Panel>().modal = modal;
    return o;
  }
  // A tap at a screen point through the frame's touches, as a finger's.
  void tap(Vec2 at) {
    auto* in = dynamic_cast<engine::ScriptedInput*>(rt.inputSource());
    in->now().down(0, at);
    rt.frame(kDt);
    in->now().up(0, at);
    rt.frame(kDt);
  }

  engine::Runtime rt;
  GameObject* canvas = nullptr;
  int presses = 0;
};

TEST_F(TapReach, SaysWhyATapCannotReachAButtonAndWhatStandsInTheWay) {
  engine::Button& pause = button(*canvas, "Pause", {0, 0});
  rt.frame(kDt);
  const auto reach = engine::reachOf(rt, pause);
  EXPECT_EQ(reach.reach, Reach::Reachable);
  EXPECT_FLOAT_EQ(reach.at.x, 270);
  EXPECT_FLOAT_EQ(reach.at.y, 480);

  pause.interactable = false;
  EXPECT_EQ(engine::reachOf(rt, pause).reach, Reach::Disabled);
  pause.interactable = true;

  GameObject& popup = panel("PausePopup");
  auto covered = engine::reachOf(rt, pause);
  EXPECT_EQ(covered.reach, Reach::Covered);
  EXPECT_EQ(covered.by, &popup);
  engine::Button& over = button(popup, "Resume", {0, 0}, {100, 100});
  EXPECT_EQ(engine::reachOf(rt, pause).by, &over.gameObject());
  popup.setActive(false);
  EXPECT_EQ(engine::reachOf(rt, pause).reach, Reach::Reachable);

  auto hidden = engine::reachOf(rt, over);
  EXPECT_EQ(hidden.reach, Reach::Hidden);
  EXPECT_EQ(hidden.by, &popup);

  engine::Button& away = button(*canvas, "Away", {2000, 0});
  EXPECT_EQ(engine::reachOf(rt, away).reach, Reach::OffScreen);
  engine::Button& loose =
      engine::makeWidget(rt, rt.create("NoCanvas"), "Loose", {}, {}, {9, 9}).add<engine::Button>();
  EXPECT_EQ(engine::reachOf(rt, loose).reach, Reach::OffScreen);

  pause.gameObject().destroy();
  EXPECT_EQ(engine::reachOf(rt, pause).reach, Reach::Absent);
}

TEST_F(TapReach, AButtonHalfOffTheScreenIsTappedWhereItShows) {
  engine::Button& edge = button(*canvas, "Edge", {540, 0}); // its right half off the screen
  const auto reach = engine::reachOf(rt, edge);
  EXPECT_EQ(reach.reach, Reach::Reachable);
  EXPECT_FLOAT_EQ(reach.at.x, 540 - 25);
  tap(reach.at);
  EXPECT_EQ(presses, 1);
}

TEST_F(TapReach, WhatTheAnswerSaysIsWhatATapDoes) {
  engine::Button& pause = button(*canvas, "Pause", {0, 0});
  rt.frame(kDt);
  const Vec2 at = engine::reachOf(rt, pause).at;
  GameObject& popup = panel("Card");
  ASSERT_EQ(engine::reachOf(rt, pause).reach, Reach::Covered);
  tap(at);
  EXPECT_EQ(presses, 0);
  popup.setActive(false);
  tap(at);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(rt.pressCount(), 1u);
  EXPECT_EQ(rt.lastPressed(), "ShowPause");
}

TEST_F(TapReach, ACanvasOfAHigherOrderCoversTheOneBelow) {
  engine::Button& below = button(*canvas, "Below", {0, 0});
  GameObject& top = rt.create("Top");
  top.add<engine::Canvas>().sortOrder = 5;
  engine::makeWidget(rt, top, "Shade", {0.5f, 0.5f}, {}, {400, 400}).add<engine::Panel>();
  rt.frame(kDt);
  const auto reach = engine::reachOf(rt, below);
  EXPECT_EQ(reach.reach, Reach::Covered);
  EXPECT_EQ(reach.by->name(), "Shade");
  tap(reach.at);
  EXPECT_EQ(presses, 0);
}

// Buttons on a world canvas (the level map's), hit through the camera.
TEST_F(TapReach, ButtonsInTheWorldPlugIntoTheSameAnswer) {
  rt.screen() = {540, 960};
  GameObject& map = rt.create("Levels");
  map.add<engine::Canvas>().space = engine::CanvasSpace::World;
  map.setLocalScale({0.01f, 0.01f, 1});
  GameObject& level12 = engine::makeWidget(rt, map, "Level12", {0.5f, 0.5f}, {0, 300}, {80, 80});
  auto& b = level12.add<engine::Button>();
  b.handler = "OnClickLevels";
  b.handlerArg = "12";
  rt.frame(kDt);
  EXPECT_EQ(engine::reachOf(rt, b).reach, Reach::Reachable);
  EXPECT_THAT(engine::buttonsRunning(rt, "OnClickLevels", "12"), testing::ElementsAre(&b));
  EXPECT_THAT(engine::buttonsRunning(rt, "OnClickLevels", "13"), testing::IsEmpty());

  rt.camera().position.y = 1000; // scrolled away
  EXPECT_EQ(engine::reachOf(rt, b).reach, Reach::OffScreen);
  rt.camera().position.y = 0;
  GameObject& popup = panel("PlayPopup"); // the canvas is over the world
  EXPECT_EQ(engine::reachOf(rt, b).by, &popup);
}

// A panel opened by a tap: the second tap of a double tap (83 ms later, as
// a quick finger does) lands on the opening panel, not on the button that
// grows in under it, with the pop-in and without; once open, a tap presses.
TEST_F(TapReach, APanelsButtonsTakeNoTapWhileItOpens) {
  for (const bool popIn : {true, false}) {
    SCOPED_TRACE(popIn ? "with its pop-in" : "shown at once");
    presses = 0;
    engine::Button& opener = button(*canvas, "Opener", {0, 0});
    GameObject& popup = panel(popIn ? "PlayPopup" : "RewardPanel");
    engine::Button& play = button(popup, "Play", {0, 0});
    popup.setActive(false);
    opener.onClick.clear();
    opener.addListener([&] {
      popup.setActive(true);
      if (popIn) popup.add<engine::Animator>().setBool(engine::kPlayCanvas, true);
    });
    rt.frame(kDt);
    const Vec2 at = engine::reachOf(rt, opener).at;
    tap(at); // opens the panel; its button now sits under the finger
    ASSERT_TRUE(popup.activeSelf());
    EXPECT_NE(engine::reachOf(rt, play).reach, Reach::Reachable);
    rt.frame(0.083f - 2 * kDt);
    EXPECT_EQ(engine::tapAt(rt, at).by, &popup);
    tap(at);
    EXPECT_EQ(presses, 0) << "the second tap pressed through the opening panel";
    rt.run(0.5f, kDt);
    EXPECT_EQ(engine::reachOf(rt, play).reach, Reach::Reachable);
    tap(at);
    EXPECT_EQ(presses, 1);
    popup.destroy();
    opener.gameObject().destroy();
    rt.frame(kDt);
  }
}

// A finger already down when a panel appears under it lifts without
// pressing what appeared, however long it stays.
TEST_F(TapReach, ATouchThatBeganBeforeAPanelShowedPressesNothingOnIt) {
  GameObject& popup = panel("LosePopup");
  button(popup, "TryAgain", {0, 0});
  popup.setActive(false);
  rt.frame(kDt);
  auto* in = dynamic_cast<engine::ScriptedInput*>(rt.inputSource());
  const Vec2 at{270, 480};
  in->now().down(0, at);
  rt.frame(kDt);
  popup.setActive(true); // the ball fell while the finger held the paddle
  rt.run(1, kDt);
  in->now().up(0, at);
  rt.frame(kDt);
  EXPECT_EQ(presses, 0);
  tap(at);
  EXPECT_EQ(presses, 1);
}

// On a screen taller than 9:16 the canvas spans it all: what is anchored to
// the top or the bottom sits on the screen's edge, what is centred stays
// centred; at 9:16 the canvas is the reference area exactly.
TEST_F(TapReach, ACanvasSpansAScreenOfAnyShape) {
  EXPECT_EQ(canvas->get<engine::Canvas>()->rect(), (engine::Rect{0, 0, 1080, 1920}));
  rt.screen() = {540, 1200};
  const engine::Rect r = canvas->get<engine::Canvas>()->rect();
  EXPECT_FLOAT_EQ(r.y, -240);
  EXPECT_FLOAT_EQ(r.h, 2400);
  GameObject& top = engine::makeWidget(rt, *canvas, "Top", {0.5f, 1}, {0, -50}, {100, 100});
  GameObject& bottom = engine::makeWidget(rt, *canvas, "Bottom", {0.5f, 0}, {0, 50}, {100, 100});
  EXPECT_FLOAT_EQ(engine::screenCenterOf(top, rt.screen())->y, 1200 - 25);
  EXPECT_FLOAT_EQ(engine::screenCenterOf(bottom, rt.screen())->y, 25);
}

} // namespace
