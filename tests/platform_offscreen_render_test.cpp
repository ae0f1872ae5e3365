// The renderer drawing a small level into memory: what a player would see,
// checked by pixels at the known layout (no window, no display needed).
#include "platform/sdl/offscreen.h"

#include "engine/runtime.h"
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

struct Rgb {
  int r, g, b;
};
Rgb rgb(std::uint32_t p) { return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }

class Offscreen : public testing::Test {
protected:
  Offscreen() {
    engine::GameObject& bg = rt.create("Background");
    bg.addSprite(rt.sprite("background"), {}, -100, {12, 10});
    // A row of red bricks near the top: world y 3.5 is pixel 144 on a 960-high screen.
    for (int i = 0; i < 10; ++i) {
      engine::GameObject& b = rt.create("Brick");
      b.setPosition({-2.53f + 0.5625f * static_cast<float>(i), 3.5f});
      b.setLocalScale({0.53f, 0.265f, 1});
      b.addSprite(rt.sprite("brick/red"), {}, 0);
    }
    paddle = &rt.create("Paddle");
    paddle->setPosition({0, -3.8f}); // pixel 845
    paddle->addSprite(rt.sprite("paddle"), {}, 8, {1.2f, 0.25f});
    canvas = &rt.create("Canvas");
    canvas->add<engine::Canvas>();
    engine::GameObject& score =
        engine::makeWidget(rt, *canvas, "Score", {0.5f, 1}, {0, -80}, {600, 120});
    score.add<engine::Label>().text = "12345";
    popup = &engine::makeWidget(rt, *canvas, "Popup", {0.5f, 0.5f}, {0, 0}, {700, 500});
    popup->add<engine::Panel>().backdrop = {0, 0, 0, 200};
    popup->add<engine::Image>().sprite = rt.sprite("ui/panel");
    popup->setActive(false);
  }
  platform::Picture draw(int w = 540, int h = 960, int frames = 4) {
    std::ostringstream err;
    auto p = platform::drawOffscreen(rt, w, h, frames, err);
    EXPECT_TRUE(p) << err.str();
    return p ? *p : platform::Picture{};
  }

  engine::Runtime rt;
  engine::GameObject* paddle = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* popup = nullptr;
};

TEST_F(Offscreen, BricksAtTheTopPaddleAtTheBottomBackgroundBetween) {
  const platform::Picture p = draw();
  ASSERT_EQ(p.width, 540);
  for (int x : {27, 135, 243, 351, 459}) {
    const Rgb c = rgb(p.at(x, 144));
    EXPECT_GT(c.r, 150) << x;
    EXPECT_GT(c.r, c.g + 60) << x;
  }
  const Rgb middle = rgb(p.at(270, 480));
  EXPECT_LT(middle.r + middle.g + middle.b, 200); // the dark backdrop
  EXPECT_GT(middle.b, middle.r);
  const Rgb body = rgb(p.at(270, 845));
  EXPECT_GT(body.r + body.g + body.b, 400); // the bright paddle
  const Rgb beside = rgb(p.at(60, 845));
  EXPECT_LT(beside.r + beside.g + beside.b, 200);
}

TEST_F(Offscreen, TheScoreLabelIsDrawnOverTheGame) {
  const platform::Picture p = draw();
  // White glyphs somewhere in the label's rect (top centre, 60 px high).
  int bright = 0;
  for (int y = 15; y < 65; ++y)
    for (int x = 170; x < 370; ++x) {
      const Rgb c = rgb(p.at(x, y));
      bright += c.r > 220 && c.g > 220 && c.b > 220;
    }
  EXPECT_GT(bright, 100);
}

TEST_F(Offscreen, ALineBreakPutsTheRestOfALabelOnALineUnderIt) {
  // The rows of the label's rect with white glyphs in them, top to bottom.
  const auto rows = [&] {
    const platform::Picture p = draw();
    int first = -1, last = -1;
    for (int y = 0; y < 140; ++y)
      for (int x = 170; x < 370; ++x)
        if (const Rgb c = rgb(p.at(x, y)); c.r > 220 && c.g > 220 && c.b > 220) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return last - first;
  };
  engine::Label& score = *rt.find("Score")->get<engine::Label>();
  const int one = rows();
  score.text = "12345\n678";
  const int two = rows();
  EXPECT_GT(two, one * 2); // two lines of glyphs with a gap between them
  EXPECT_LT(two, one * 4);
}

TEST_F(Offscreen, AShownPopupDimsTheGameBehindIt) {
  const Rgb before = rgb(draw().at(27, 144));
  popup->setActive(true);
  const platform::Picture p = draw();
  const Rgb dimmed = rgb(p.at(27, 144));
  EXPECT_LT(dimmed.r, before.r / 2);
  const Rgb card = rgb(p.at(270, 480));
  EXPECT_GT(card.r + card.g + card.b, 600); // the light panel
}

TEST_F(Offscreen, WhatChangesIsDrawnAndWhatDoesNotStays) {
  const platform::Picture a = draw();
  const platform::Picture b = draw();
  EXPECT_EQ(a.argb, b.argb);
  paddle->setPosition({2, -3.8f});
  const platform::Picture moved = draw();
  const Rgb old = rgb(moved.at(270 - 40, 845));
  EXPECT_LT(old.r + old.g + old.b, 200); // the paddle's old place shows the background again
  const Rgb now = rgb(moved.at(270 + 2 * 96, 845));
  EXPECT_GT(now.r + now.g + now.b, 400);
}

// Changes the scene each frame as play would.
class Script final : public engine::BehaviourOf<Script> {
public:
  std::function<void(int)> step;
  int frame = 0;
  void update(float) override { step(frame++); }
};

// A level in motion drawn twice, the same way: once redrawing only what
// changed each frame, once whole each frame.
platform::Picture playFor(int frames, bool onlyChanges) {
  engine::Runtime rt;
  engine::GameObject& bg = rt.create("Background");
  bg.addSprite(rt.sprite("background"), {}, -100, {12, 10});
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 10; ++c) {
      engine::GameObject& b = rt.create("Brick");
      b.setPosition(
          {-2.53f + 0.5625f * static_cast<float>(c), 3.5f - 0.3f * static_cast<float>(r)});
      b.setLocalScale({0.53f, 0.265f, 1});
      b.addSprite(rt.sprite(r % 2 ? "brick/gold" : "brick/blue"), {}, 0);
      if ((r + c) % 7 == 0) b.setActive(false); // gaps
    }
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& ball = rt.create("Ball");
    ball.setPosition({-1.0f + static_cast<float>(i), -2});
    auto& body = ball.addBody(engine::BodyType::Dynamic);
    body.setGravityScale(0);
    body.setInterpolate(true);
    body.setVelocity({1.3f - static_cast<float>(i), 2.1f + 0.4f * static_cast<float>(i)});
    ball.addCollider(engine::Collider::circle(0.12f));
    ball.addSprite(rt.sprite("ball"), {}, 10, {0.24f, 0.24f});
  }
  engine::GameObject& spin = rt.create("Pickup");
  spin.setPosition({1, 0});
  spin.addSprite(rt.sprite("pickup/star"), {}, 5, {0.45f, 0.45f});
  engine::GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  engine::GameObject& bar = engine::makeWidget(rt, canvas, "Bar", {0.5f, 1}, {0, -60}, {900, 40});
  auto& slider = bar.add<engine::Slider>();
  slider.maxValue = static_cast<float>(frames);
  rt.create("Script").add<Script>().step = [&, frames](int f) {
    slider.value = static_cast<float>(f);
    spin.setLocalRotation(static_cast<float>(f) * 7);
    spin.setPosition({f % 10 < 5 ? 1.0f : -1.0f, 0});        // jumps: its old place must be cleared
    if (f == frames / 2) rt.find("Brick")->setActive(false); // a brick breaks
  };
  std::ostringstream err;
  auto p = platform::drawOffscreen(rt, 540, 960, frames, err, onlyChanges);
  return p ? *p : platform::Picture{};
}

TEST_F(Offscreen, RedrawingOnlyWhatChangedShowsWhatAWholeRedrawShows) {
  const platform::Picture partial = playFor(40, true);
  const platform::Picture whole = playFor(40, false);
  ASSERT_EQ(partial.argb.size(), whole.argb.size());
  ASSERT_FALSE(partial.argb.empty());
  int differ = 0, worst = 0;
  for (std::size_t i = 0; i < whole.argb.size(); ++i) {
    const Rgb a = rgb(partial.argb[i]), b = rgb(whole.argb[i]);
    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    worst = std::max(worst, d);
    differ += d > 8;
  }
  EXPECT_LT(differ, 40) << "worst difference " << worst; // no trails, no stale bricks
}

TEST_F(Offscreen, AShakeDrawsThePictureOfPlayOffAsAWholeAndPutsItBackWhenItEnds) {
  const platform::Picture still = draw(540, 960, 8);
  // Five pixels to the right (0.05 world units at 96 pixels a unit, whole
  // pixels), for the last frames; then over, for the last frame only.
  auto shakeFrom = [this](int from, int until) {
    auto& script = rt.create("Shaker").add<Script>();
    script.step = [this, from, until](int f) {
      rt.camera().shake = f >= from && f < until ? engine::Vec2{0.05f, 0} : engine::Vec2{};
    };
  };
  shakeFrom(4, 100);
  const platform::Picture shaken = draw(540, 960, 8);
  for (int y : {144, 845})
    for (int x = 0; x + 5 < 540; ++x)
      ASSERT_EQ(shaken.at(x + 5, y), still.at(x, y)) << x << "," << y;
  // The strip it uncovers repeats the edge: no seam of another colour.
  for (int x = 0; x < 5; ++x) EXPECT_EQ(shaken.at(x, 480), still.at(0, 480)) << x;
  rt.find("Shaker")->setActive(false);
  shakeFrom(4, 7);
  const platform::Picture after = draw(540, 960, 8);
  EXPECT_EQ(after.argb, still.argb);
}

TEST_F(Offscreen, AWiderPictureGetsBarsAtTheSides) {
  const platform::Picture p = draw(700, 960);
  // The play area is 540 wide in the middle: 80 pixels of black each side.
  EXPECT_EQ(p.at(10, 480) & 0xFFFFFF, 0u);
  EXPECT_EQ(p.at(690, 480) & 0xFFFFFF, 0u);
  const Rgb brick = rgb(p.at(80 + 27, 144));
  EXPECT_GT(brick.r, 150);
}

} // namespace

// A picture lifted over the interface (a bonus flying onto a counter) is
// drawn on top of a shown popup, whether it stands still (and would
// otherwise settle into the cached layer under the interface) or moves.
TEST_F(Offscreen, APictureLiftedOverTheInterfaceDrawsOnTopOfAPopup) {
  struct Case {
    int order;
    bool moving;
    bool onTop;
  };
  for (const Case c : {Case{30, false, false}, Case{30, true, false},
                       Case{engine::kOverInterfaceOrder + 30, false, true},
                       Case{engine::kOverInterfaceOrder + 30, true, true}}) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << (c.moving ? " moving" : " still"));
    engine::Runtime scene;
    engine::GameObject& canvas = scene.create("Canvas");
    canvas.add<engine::Canvas>();
    engine::GameObject& card =
        engine::makeWidget(scene, canvas, "Card", {0.5f, 0.5f}, {}, {700, 500});
    card.add<engine::Image>().sprite = scene.sprite("ui/panel");
    engine::GameObject& flying = scene.create("Bonus");
    flying.addSprite(scene.sprite("brick/red"), {}, c.order, {1.0f, 1.0f});
    scene.create("Script").add<Script>().step = [&flying, moving = c.moving](int f) {
      if (moving) flying.setPosition({0.01f * static_cast<float>(f % 2), 0});
    };
    std::ostringstream err;
    const auto p = platform::drawOffscreen(scene, 540, 960, 6, err);
    ASSERT_TRUE(p) << err.str();
    const Rgb centre = rgb(p->at(270, 480));
    EXPECT_EQ(centre.r > centre.g + 60, c.onTop) << centre.r << "," << centre.g << "," << centre.b;
  }
}
