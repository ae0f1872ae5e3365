// Touch targets on every screen: whatever a tap can reach is at least
// 48 dp square with 8 dp between neighbours, on a 360 dp wide phone (48 px
// at 360 px width, scaled with the width of the 9:16 frame). The reach is
// measured as a tap finds it: the part of a button that taps land on (a
// level button half under the map's bar counts by its open part).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/tap_layer.h"
#include "engine/widgets.h"
#include "front_door.h"
#include "levels/keys.h"
#include "play_game.h"

namespace {

using engine::Rect;

struct Target {
  std::string name;
  Rect whole, open; // the button, and the part of it that taps reach
};

std::vector<Target> reachableTargets(engine::Runtime& rt) {
  std::vector<Target> out;
  for (engine::Button* b : rt.findAll<engine::Button>()) {
    if (engine::reachOf(rt, *b).reach != engine::Reach::Reachable) continue;
    std::optional<Rect> whole;
    for (const engine::GameObject* o : rt.canvases())
      if (const auto* c = o->get<engine::Canvas>(); c && o->activeInHierarchy())
        if ((whole = c->screenRectOf(*b))) break;
    if (!whole) continue;
    // The open part: where a tap on a fine grid lands on this button.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    constexpr float kStep = 2; // pixels
    for (float y = whole->y + kStep / 2; y < whole->y + whole->h; y += kStep)
      for (float x = whole->x + kStep / 2; x < whole->x + whole->w; x += kStep)
        if (engine::tapAt(rt, {x, y}).button == b) {
          x0 = std::min(x0, x - kStep / 2), y0 = std::min(y0, y - kStep / 2);
          x1 = std::max(x1, x + kStep / 2), y1 = std::max(y1, y + kStep / 2);
        }
    out.push_back({b->gameObject().name(), *whole, {x0, y0, x1 - x0, y1 - y0}});
  }
  return out;
}

float gapBetween(const Rect& a, const Rect& b) {
  const float dx = std::max(a.x - (b.x + b.w), b.x - (a.x + a.w));
  const float dy = std::max(a.y - (b.y + b.h), b.y - (a.y + a.h));
  return std::max(dx, dy); // negative: they overlap
}

void expectTouchTargets(engine::Runtime& rt, const std::string& view, std::size_t atLeast = 1) {
  SCOPED_TRACE(view + " at " + std::to_string(rt.screen().width) + "x" +
               std::to_string(rt.screen().height));
  const float frame = std::min(static_cast<float>(rt.screen().width),
                               static_cast<float>(rt.screen().height) * 9.0f / 16.0f);
  const float dp = frame / 360.0f, slack = 1.0f; // the open part is found on a 2 px grid
  const std::vector<Target> targets = reachableTargets(rt);
  EXPECT_GE(targets.size(), atLeast);
  for (const Target& t : targets) {
    EXPECT_GE(std::min(t.whole.w, t.whole.h), 48 * dp - slack) << t.name;
    EXPECT_GT(t.open.w, 0) << t.name;
  }
  for (std::size_t i = 0; i < targets.size(); ++i)
    for (std::size_t j = i + 1; j < targets.size(); ++j)
      EXPECT_GE(gapBetween(targets[i].open, targets[j].open), 8 * dp - slack)
          << targets[i].name << " and " << targets[j].name;
}

struct Shape {
  int w, h;
};
// A 9:16 phone, a 20:9 one, the smallest phone and the play area of a
// 900x700 window.
constexpr Shape kShapes[] = {{540, 960}, {540, 1200}, {360, 640}, {394, 700}};

class TouchTargets : public testing::TestWithParam<Shape> {};

TEST_P(TouchTargets, EveryButtonOfTheLevelScreenAndItsPopups) {
  const Shape s = GetParam();
  using View = std::function<void(play_test::PlayGame&)>;
  const std::pair<const char*, View> views[] = {
      {"bar before the launch", [](play_test::PlayGame& g) { g.untilStart(); }},
      {"pause",
       [](play_test::PlayGame& g) {
         g.play();
         g.press("PauseButton");
         g.run(1);
       }},
      {"win",
       [](play_test::PlayGame& g) {
         g.play();
         g.win(650);
         g.run(3);
       }},
      {"lose",
       [](play_test::PlayGame& g) {
         g.play();
         g.loseAfter(1);
         g.run(2);
       }},
  };
  for (const auto& [name, open] : views) {
    play_test::PlayGame g;
    g.rt.screen() = {s.w, s.h};
    g.load();
    open(g);
    expectTouchTargets(g.rt, name, 1);
  }
  // The ending, after the last level.
  play_test::PlayGame g({{30, play_test::quietLevel()}}, 30);
  g.rt.screen() = {s.w, s.h};
  g.load();
  g.play();
  g.win(650);
  g.run(3);
  g.press("NextButton");
  g.run(3);
  expectTouchTargets(g.rt, "the end", 2);
}

// The bar's buttons are large, but the bar stays in its strip: nothing of
// it reaches down over the brick field's top row.
TEST_P(TouchTargets, TheBarsButtonsEndAboveTheTopRowOfBricks) {
  const Shape s = GetParam();
  const std::string full = play_test::levelText(
      30, 100, 200, 300, {play_test::gridRow({10, 10, 10, 10, 10, 10, 10, 10, 10, 10})});
  play_test::PlayGame g({{1, full}});
  g.rt.screen() = {s.w, s.h};
  g.load();
  g.untilStart();
  float fieldTop = 1e9f;
  for (const engine::GameObject* brick : g.rt.findWithTag("Brick")) {
    const engine::SpriteRenderer* look = brick->sprite();
    ASSERT_NE(look, nullptr);
    const float top = brick->position().y + look->size.y * brick->lossyScale().y / 2;
    fieldTop = std::min(fieldTop, g.rt.camera().worldToScreen({0, top, 0}, g.rt.screen()).y);
  }
  ASSERT_LT(fieldTop, 1e9f) << "no bricks";
  const std::vector<Target> targets = reachableTargets(g.rt);
  ASSERT_GE(targets.size(), 3u);
  // Screen points rise from the bottom: a rect's y is its lower edge.
  for (const Target& t : targets)
    EXPECT_GE(t.whole.y, fieldTop - 0.5f)
        << t.name << " reaches over the bricks at " << s.w << "x" << s.h;
}

TEST_P(TouchTargets, EveryButtonOfTheMapAndItsPanelsWhereverItIsScrolled) {
  const Shape s = GetParam();
  front_door::FrontDoor d(60);
  for (int n = 1; n <= 12; ++n) keys::Level(n).set(*d.store, 4); // the rate button shows
  keys::Level(13).set(*d.store, 1);
  keys::CurrentLevel.set(*d.store, 13);
  keys::NewPlayer.set(*d.store, 1);
  d.rt.screen() = {s.w, s.h};
  d.open("Map");
  d.run(2);
  for (float y : {0.0f, 1.3f, 2.9f, 4.4f, 6.1f, 8.0f, 11.7f}) {
    d.rt.camera().position.y = y;
    d.frames(1);
    expectTouchTargets(d.rt, "map scrolled to " + std::to_string(y), 4);
  }
  d.rt.camera().position.y = 0;
  d.frames(1);
  d.map().OnClickLevels(d.map().LevelsButtons[2]->gameObject());
  d.run(1);
  expectTouchTargets(d.rt, "play popup", 5);
  d.map().ClosePlay();
  d.map().ShowCloseSettings();
  d.run(1);
  expectTouchTargets(d.rt, "settings", 3);
  d.map().ShowCloseSettings();
  d.press("DailyBonusButton");
  d.run(1);
  expectTouchTargets(d.rt, "daily bonus", 1);
}

INSTANTIATE_TEST_SUITE_P(Ui, TouchTargets, testing::ValuesIn(kShapes), [](const auto& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

} // namespace
