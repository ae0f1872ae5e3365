// The paddle: the walls placed for the screen, trailing the finger, the
// clamp between the walls in every state, and the three sizes.
#include <gtest/gtest.h>

#include <string>

#include "play_game.h"

namespace {

using engine::Vec2;
using play_test::PlayGame;

// The wall's centre, not its face. The name must exist in the loaded scene, since the result of
// find is not checked.
float wallX(PlayGame& g, const char* name) { return g.rt.find(name)->position().x; }

// ---- Walls -----------------------------------------------------------------------

struct ScreenCase {
  int width, height;
  // Twice the half-height times width over height: 540 x 960 gives 10 * 0.5625 = 5.625.
  float visibleWidth; // with the camera's half-height of 5
};

class PlayWalls : public testing::TestWithParam<ScreenCase> {};

// The screen size is set before load(), so the walls are placed for it. At 540 x 960 half the
// width is 2.8125, which puts the side walls at -3.3625 and 3.3625; the top wall is expected at
// 3.25 + 0.55 = 3.8 on every screen, as it depends on the camera height alone.
TEST_P(PlayWalls, SitJustOutsideTheScreenAndAboveTheField) {
  PlayGame g;
  g.rt.screen() = {GetParam().width, GetParam().height};
  g.load();
  g.frames(1);
  const float half = GetParam().visibleWidth / 2;
  EXPECT_NEAR(wallX(g, "LeftWall"), -half - 0.55f, 1e-5f);
  EXPECT_NEAR(wallX(g, "RightWall"), half + 0.55f, 1e-5f);
  EXPECT_NEAR(g.rt.find("TopWall")->position().y, 0.65f * 5 + 0.55f, 1e-5f);
  // The paddle's limits must be these very wall objects, because its clamp follows them.
  EXPECT_EQ(g.paddleScript().leftLimit.get(), g.rt.find("LeftWall"));
  EXPECT_EQ(g.paddleScript().rightLimit.get(), g.rt.find("RightWall"));
}

INSTANTIATE_TEST_SUITE_P(PlayScreens, PlayWalls,
                         testing::Values(ScreenCase{540, 960, 5.625f}, ScreenCase{1000, 2000, 5},
                                         ScreenCase{1080, 2400, 4.5f},
                                         ScreenCase{1200, 1600, 7.5f}));

// ---- Following the finger --------------------------------------------------------

TEST(PlayPaddleFinger, TrailsByAThirdOfTheGapOnlyWhileTheFingerStays) {
  // The expected positions build on each other: 0.35 * 2 = 0.7, then 0.7 + 0.35 * 1.3 = 1.155,
  // then 1.155 - 0.35 * 2.155, about 0.401. The lift at 1.5 must leave the paddle there, although
  // the finger is elsewhere by then.
  PlayGame g;
  g.load();
  g.untilStart();
  ASSERT_FLOAT_EQ(g.paddle().position().x, 0);
  struct Step {
    const char* what;
    float fingerX;
    float paddleX;
  };
  // Began and Ended frames do not move it; each other frame closes 35 %.
  const Step steps[] = {{"down", 2.0f, 0.0f},
                        {"stay", 2.0f, 0.7f},
                        {"stay", 2.0f, 1.155f},
                        {"move", -1.0f, 1.155f + 0.35f * (-1.0f - 1.155f)},
                        {"up", 1.5f, 1.155f + 0.35f * (-1.0f - 1.155f)}};
  for (const Step& s : steps) {
    // A std::string makes the comparisons below compare text, not pointers. "stay" matches none of
    // them, so no input is sent and the finger remains held where it was.
    const std::string what = s.what;
    if (what == "down") g.touchDown(s.fingerX);
    if (what == "move") g.touchMove(s.fingerX);
    if (what == "up") g.touchUp(s.fingerX);
    g.frames(1);
    EXPECT_NEAR(g.paddle().position().x, s.paddleX, 1e-4f) << what;
    EXPECT_FLOAT_EQ(g.paddle().position().y, -3.8f) << what;
  }
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing); // the lift launched
}

struct StateCase {
  GameState state;
  bool follows;
};

// The state is written directly once the scene has reached Start, so a case tests the paddle's
// answer to the state alone, without the events that normally lead there.
class PlayPaddleState : public testing::TestWithParam<StateCase> {
protected:
  void SetUp() override {
    g.load();
    g.untilStart();
    g.noDrops();
    g.gm().CurrentGameState = GetParam().state;
  }
  PlayGame g;
};

TEST_P(PlayPaddleState, FollowsTheFingerOnlyInStartAndPlaying) {
  g.touchDown(1.0f);
  // The first frame is the touch beginning, which moves nothing; the second closes 35 % of the gap
  // of 1.0, giving 0.35.
  g.frames(2);
  EXPECT_NEAR(g.paddle().position().x, GetParam().follows ? 0.35f : 0.0f, 1e-4f);
}

// The paddle is put far outside with a wrong height, and one frame must bring both back. This
// holds even in the states where the finger is ignored, so the clamp cannot depend on following.
TEST_P(PlayPaddleState, StaysBetweenTheWallsAndAtItsHeight) {
  const float inner = g.halfWidth() - 0.6f; // half the regular box from the wall's face
  g.paddle().setPosition({10, 1, 0});
  g.frames(1);
  EXPECT_NEAR(g.paddle().position().x, inner, 1e-4f);
  EXPECT_FLOAT_EQ(g.paddle().position().y, -3.8f);
  g.paddle().setPosition({-10, -1, 0});
  g.frames(1);
  EXPECT_NEAR(g.paddle().position().x, -inner, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    PlayStates, PlayPaddleState,
    testing::Values(StateCase{GameState::PreStart, false}, StateCase{GameState::Start, true},
                    StateCase{GameState::Playing, true}, StateCase{GameState::Pause, false},
                    StateCase{GameState::Won, false}, StateCase{GameState::Lose, false},
                    StateCase{GameState::Again, false}));

// The box is 2.6 wide at once, so the centre must stop 1.3 from the edge. A clamp still using the
// regular width would stop at 0.6, leaving the paddle 0.7 inside the wall.
TEST(PlayPaddleClamp, UsesTheNewWidthFromTheSameFrame) {
  PlayGame g;
  g.load();
  g.untilStart();
  g.paddleScript().PaddleExtraLarge();
  g.paddle().setPosition({10, -3.8f, 0});
  g.frames(1);
  EXPECT_NEAR(g.paddle().position().x, g.halfWidth() - 1.3f, 1e-4f);
  EXPECT_FLOAT_EQ(g.paddleScript()._scaleX, 2.6f);
}

// ---- Sizes -------------------------------------------------------------------------

struct SizeCase {
  std::string steps; // L large, X extra large, R regular, w wait 1 s, s wait 0.3 s
  Vec2 box;
  Vec2 look;
};

class PlayPaddleSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PlayPaddleSize, BoxAtOncePictureWithABounce) {
  const SizeCase& c = GetParam();
  PlayGame g;
  g.load();
  g.untilStart();
  PaddleScript& p = g.paddleScript();
  // Calls with no wait letter between them happen in the same frame, before the picture has moved.
  for (char k : c.steps) {
    if (k == 'L') p.PaddleLarge();
    if (k == 'X') p.PaddleExtraLarge();
    if (k == 'R') p.PaddleRegular();
    if (k == 'w') g.run(1.0f);
    if (k == 's') g.run(0.3f);
  }
  // The box is checked before the extra second runs, because it must change at the call itself.
  // The picture is checked only after that second, when its bounce has ended.
  EXPECT_EQ(g.paddle().box()->size(), c.box) << c.steps;
  g.run(1.0f);
  const engine::Vec3 look = p.paddle->localScale();
  EXPECT_FLOAT_EQ(look.x, c.look.x) << c.steps;
  EXPECT_FLOAT_EQ(look.y, c.look.y) << c.steps;
  // The picture is as wide as the box.
  const float drawn = p.paddle->sprite()->size.x * look.x;
  // One picture is scaled for all three sizes, and the box-to-scale ratios differ slightly: 1.2 /
  // 0.55 is about 2.18, 2.6 / 1.2 about 2.17. The 3 % margin absorbs that.
  EXPECT_NEAR(drawn, c.box.x, 0.03f * c.box.x) << c.steps;
}

const Vec2 kRegularBox{1.2f, 0.1f}, kLargeBox{1.75f, 0.1f}, kXLargeBox{2.6f, 0.2f};
const Vec2 kRegularLook{0.55f, 2.6f}, kLargeLook{0.8f, 3.0f}, kXLargeLook{1.2f, 3.5f};

// A second L goes up to extra large and a third stays there. What counts is the picture's present
// scale: 0.3 s after R it is still shrinking, so L leads to extra large, while after a full second
// it is regular again and L leads to large.
INSTANTIATE_TEST_SUITE_P(
    PlaySteps, PlayPaddleSize,
    testing::Values(
        SizeCase{"", kRegularBox, kRegularLook}, SizeCase{"L", kLargeBox, kLargeLook},
        SizeCase{"LwL", kXLargeBox, kXLargeLook}, SizeCase{"LwLwL", kXLargeBox, kXLargeLook},
        SizeCase{"X", kXLargeBox, kXLargeLook}, SizeCase{"LwR", kRegularBox, kRegularLook},
        // Still shrinking back: not exactly regular, so all the way up.
        SizeCase{"XwRsL", kXLargeBox, kXLargeLook}, SizeCase{"XwRwL", kLargeBox, kLargeLook}));

TEST(PlayPaddleSizeLog, SaysWhichWayItGrew) {
  PlayGame g;
  g.load();
  g.untilStart();
  g.paddleScript().PaddleLarge();
  EXPECT_TRUE(g.logged("PaddleLarge 0.55   0.8"));
  // The second call has to find the picture settled at the large size, so the bounce is given time
  // to finish.
  g.run(1.0f);
  g.paddleScript().PaddleLarge();
  EXPECT_TRUE(g.logged("PaddleLarge xxxxx"));
}

} // namespace
