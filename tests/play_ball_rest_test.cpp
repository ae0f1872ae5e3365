// The ball waiting on the paddle looks as if it rests on it, while its
// body stays where play keeps it; after the launch the picture glides back
// onto the body. Checked in the renderer's draw list at real window sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "levels/keys.h"
#include "platform/render/world_list.h"
#include "play/ball_rest.h"
#include "play_game.h"

namespace {

using platform::WorldItem;
using play_test::PlayGame;

struct Window {
  const char* name;
  int w, h;
};
constexpr Window kWindows[] = {{"540x960", 540, 960}, {"1080x1920", 1080, 1920}};

const WorldItem* itemOf(const platform::WorldList& list, const engine::GameObject* o) {
  for (const WorldItem* it : list.drawOrder())
    if (it->obj == o && it->kind == WorldItem::Kind::Sprite) return it;
  return nullptr;
}

// Pixels from the ball picture's bottom down to the paddle picture's top
// (negative: they overlap), as drawn in a window of that size.
float gapPixels(PlayGame& g, const Window& win) {
  platform::WorldList list;
  list.build(g.rt, platform::Letterbox(win.w, win.h, win.w, win.h));
  const WorldItem* ball = itemOf(list, &g.ball());
  const WorldItem* paddle = itemOf(list, g.paddleScript().paddle.get());
  if (!ball || !paddle) {
    ADD_FAILURE() << "ball or paddle not drawn at " << win.name;
    return 1e9f;
  }
  return (paddle->cy - paddle->h / 2) - (ball->cy + ball->h / 2);
}

// Where play keeps the body of a ball waiting on the paddle.
void expectBodyAbovePaddle(PlayGame& g) {
  EXPECT_NEAR(g.ball().position().y - g.paddle().position().y, 0.55f, 1e-5f);
  EXPECT_NEAR(g.ball().position().x, g.paddle().position().x, 1e-5f);
}

struct RestCase {
  const char* name;
  bool bigPaddle; // the extra-large paddle booster
  bool fire;      // the fire booster: the flame is drawn round the ball
  bool continued; // a continue put a new ball on the paddle
};

class BallRestsOnPaddle : public testing::TestWithParam<RestCase> {};

TEST_P(BallRestsOnPaddle, TheWaitingBallsPictureTouchesThePaddlesPicture) {
  const RestCase& c = GetParam();
  PlayGame g;
  if (c.bigPaddle) keys::Paddle.set(*g.store, 1);
  if (c.fire) keys::Fireball.set(*g.store, 1);
  g.load();
  if (c.continued) {
    g.play();
    g.run(1);
    g.gm().RestBallPaddle();
  }
  g.untilStart();
  g.run(1); // the paddle's picture has grown too
  // Held there while the paddle slides.
  g.touchDown(0);
  g.touchMove(1.2f);
  g.frames(20);
  expectBodyAbovePaddle(g);
  for (const Window& win : kWindows) {
    SCOPED_TRACE(win.name);
    EXPECT_NEAR(gapPixels(g, win), 0.0f, 1.5f);
  }
  if (c.fire) {
    // The flame is drawn where the ball is drawn.
    platform::WorldList list;
    list.build(g.rt, platform::Letterbox{});
    const WorldItem* ball = itemOf(list, &g.ball());
    const WorldItem* flame = itemOf(list, g.ballScript().fireBall.get());
    ASSERT_TRUE(ball && flame);
    EXPECT_NEAR(flame->cx, ball->cx, 0.01f);
    EXPECT_NEAR(flame->cy, ball->cy, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(, BallRestsOnPaddle,
                         testing::Values(RestCase{"Regular", false, false, false},
                                         RestCase{"ExtraLargePaddle", true, false, false},
                                         RestCase{"FireBooster", false, true, false},
                                         RestCase{"AfterAContinue", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BallRestLaunch, ThePictureGlidesOntoTheBodyWithoutAJump) {
  PlayGame g;
  g.load();
  g.untilStart();
  const Window& win = kWindows[0];
  const platform::Letterbox box(win.w, win.h, win.w, win.h);
  const float ppu = static_cast<float>(win.h) / (2 * g.rt.camera().orthographicSize);
  platform::WorldList list;
  list.build(g.rt, box);
  float lastY = itemOf(list, &g.ball())->cy;
  const float bodyStep = g.ballScript()._speedY * play_test::kFrame * ppu;
  g.launch();
  for (int frame = 0; frame < 30; ++frame) {
    list.build(g.rt, box);
    const WorldItem* ball = itemOf(list, &g.ball());
    ASSERT_TRUE(ball);
    // The picture never outruns the body by much: no jump up to it.
    EXPECT_LT(lastY - ball->cy, 2 * bodyStep) << "frame " << frame;
    EXPECT_GE(lastY - ball->cy, 0.0f) << "frame " << frame;
    lastY = ball->cy;
    g.frames(1);
  }
  // Drawn on the body again, and nothing left running for it.
  const engine::SpriteRenderer* picture = g.ball().sprite();
  EXPECT_EQ(picture->offset.x, 0.0f);
  EXPECT_EQ(picture->offset.y, 0.0f);
  EXPECT_FALSE(g.ball().get<BallRest>()->animating());
}

TEST(BallRestLaunch, AWaitingBallLetsTheGameRest) {
  // A ball waiting for the launch changes nothing from frame to frame:
  // the window may sleep.
  PlayGame g;
  g.load();
  g.untilStart();
  g.run(2);
  EXPECT_TRUE(g.rt.resting());
}

} // namespace
