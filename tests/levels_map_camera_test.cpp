// The map camera: one finger drags it from where it touched, two bounds
// hold it, open panels stop it, and it starts where the player left the
// map; the desktop's wheel and page keys scroll within the same bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/map_layout.h"
#include "app/map_sky.h"
#include "front_door.h"
#include "levels/keys.h"

namespace {

using engine::Vec2;
using front_door::FrontDoor;

// The real map with a camera of fixed speed between 0 and 50.
class Camera : public testing::Test {
protected:
  void open(float stored = 0) {
    keys::Camera.set(*d.store, stored);
    d.open("Map");
    MapCamera& c = d.camera();
    c.fitSpeedToScreen = false;
    c.speed = 0.1f;
    c.startMap = 0;
    c.endMap = 50;
    d.frames(1);
  }
  float y() { return d.rt.camera().position.y; }
  FrontDoor d{1000};
};

TEST_F(Camera, FollowsTheFingerFromWhereItTouched) {
  open(10);
  d.input->now().down(1, {270, 500});
  d.frames(1);
  d.input->now().move(1, {270, 450}); // 50 pixels down: 5 units up
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), 15);
  d.input->now().move(1, {270, 480});
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), 12); // measured from the touch, not from the last frame
  d.input->now().move(1, {270, 500});
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), 10); // back at the touch: back where it was
  d.input->now().up(1, {270, 500});
  d.frames(1);
  EXPECT_EQ(d.camera().currenPos.y, 10);
}

TEST_F(Camera, ADragPastABoundStaysOnItEveryFrame) {
  open(1);
  d.input->now().down(1, {270, 300});
  d.frames(1);
  for (int i = 1; i <= 5; ++i) {
    d.input->now().move(1, {270, 300.0f + 20 * i}); // up: the camera goes down
    d.frames(1);
    EXPECT_EQ(d.rt.camera().position, (engine::Vec3{0, 0, 0})) << i;
  }
}

TEST_F(Camera, AStoredHeightPastTheBoundsHoldsUntilTheFirstTouch) {
  open(100);
  d.frames(5);
  EXPECT_FLOAT_EQ(y(), 100);
  d.input->now().down(1, {270, 300});
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), 50);
}

TEST_F(Camera, AStoredHeightThatIsNoNumberStartsAtTheBottom) {
  for (float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    FrontDoor fresh(30);
    keys::Camera.set(*fresh.store, bad);
    fresh.open("Map");
    fresh.frames(1);
    EXPECT_EQ(fresh.rt.camera().position.y, 0);
    EXPECT_TRUE(fresh.logged("MapCamera: the stored camera height is not a number; starting at 0"));
  }
}

TEST_F(Camera, OpenPanelsAndTwoFingersLeaveItAlone) {
  open(100); // past the bound: no clamping either
  d.map().buttonOf(1)->button->press();
  d.drag({270, 500}, {270, 300});
  EXPECT_FLOAT_EQ(y(), 100);
  d.map().ClosePlay();
  d.map().ShowCloseSettings();
  d.drag({270, 500}, {270, 300});
  EXPECT_FLOAT_EQ(y(), 100);
  d.map().ShowCloseSettings();
  d.input->now().down(1, {200, 500});
  d.input->now().down(2, {300, 500});
  d.frames(1);
  d.input->now().move(1, {200, 300});
  d.input->now().move(2, {300, 300});
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), 100);
}

TEST_F(Camera, AFingerThatCameDownUnderAPanelStartsItsDragWhereItIs) {
  open(10);
  d.drag({270, 800}, {270, 700}); // an earlier drag: its touch must not come back
  const float before = y();
  d.map().buttonOf(1)->button->press();
  d.input->now().down(1, {270, 200});
  d.frames(1);
  d.map().ClosePlay(); // closed while the finger stays down
  d.input->now().move(1, {270, 190});
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), before); // no jump
  d.input->now().move(1, {270, 170});
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), before + 2);
}

TEST_F(Camera, ADragStartingOnALevelScrollsWithoutOpeningIt) {
  keys::Level(2).set(*d.store, 1);
  open(0);
  const auto at = engine::screenCenterOf(d.map().buttonOf(2)->gameObject(), d.rt.screen()).value();
  d.drag(at, {at.x, at.y - 15}); // the camera follows the finger (the level stays above the dock)
  EXPECT_GT(y(), 0);
  EXPECT_FALSE(d.map().playPanel->activeSelf());
  d.frames(1);
  const auto now = engine::screenCenterOf(d.map().buttonOf(2)->gameObject(), d.rt.screen()).value();
  d.drag(now, now, 1); // a plain tap opens it
  EXPECT_TRUE(d.map().playPanel->activeSelf());
}

struct ScrollCase {
  const char* name;
  float wheel;
  int pages;
  float from, to;
};

class DesktopScroll : public Camera, public testing::WithParamInterface<ScrollCase> {};

TEST_P(DesktopScroll, MovesWithinTheBounds) {
  const ScrollCase& c = GetParam();
  open(c.from);
  d.input->now().wheel(c.wheel);
  if (c.pages) d.input->now().keyPage(c.pages);
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), c.to);
}

// A notch is 0.8 units, a page 0.8 of the visible height (8 units).
INSTANTIATE_TEST_SUITE_P(Desktop, DesktopScroll,
                         testing::Values(ScrollCase{"wheelUp", 2, 0, 10, 11.6f},
                                         ScrollCase{"wheelDown", -1, 0, 10, 9.2f},
                                         ScrollCase{"pageUp", 0, 1, 10, 18},
                                         ScrollCase{"pageDownPastTheBottom", 0, -1, 3, 0},
                                         ScrollCase{"pageUpPastTheTop", 0, 2, 45, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Camera, TheWheelDoesNothingWhileAPanelIsOpen) {
  open(10);
  d.map().ShowCloseSettings();
  d.input->now().wheel(3);
  d.input->now().keyPage(1);
  d.frames(1);
  EXPECT_FLOAT_EQ(y(), 10);
}

TEST(MapBounds, FitTheColumnFromLevelOneToTheLast) {
  namespace layout = app::map_layout;
  FrontDoor d(1000);
  d.open("Map");
  d.frames(1);
  const MapCamera& c = d.camera();
  EXPECT_EQ(c.startMap, 0);
  const float top = d.map().buttonOf(1000)->gameObject().position().y;
  // At the top the last level shows in the upper part of the screen, below the bar.
  EXPECT_NEAR(c.endMap, top + layout::kTopRoom - layout::kCameraHalfHeight, 1e-3);
  // At the bottom level 1 is on the screen.
  const float first = d.map().buttonOf(1)->gameObject().position().y;
  EXPECT_GT(first, c.startMap - layout::kCameraHalfHeight + 0.5f);
  // And with the speed fitted to the screen the map moves as far as the finger.
  EXPECT_TRUE(c.fitSpeedToScreen);
  d.drag({270, 500}, {270, 404});
  EXPECT_NEAR(d.rt.camera().position.y, 96 * 10.0f / 960, 1e-4);
}

} // namespace

// ---- A quick drag, and the way back to the player's level -------------------

namespace {

// A quick drag, the finger lifted while it moves: `pixels` per frame for
// `frames` frames (upwards on the screen: the camera goes down).
void flick(FrontDoor& d, float pixels, int frames, Vec2 from = {270, 500}) {
  d.input->now().down(1, from);
  d.frames(1);
  Vec2 at = from;
  for (int i = 0; i < frames; ++i) {
    at.y += pixels;
    d.input->now().move(1, at);
    d.frames(1);
  }
  d.input->now().up(1, at);
  d.frames(1);
}

} // namespace

// The map stops when the finger lifts, however fast it moved: no inertia.
TEST_F(Camera, AFingerLiftedWhileMovingLeavesTheMapWhereItWas) {
  open(20);
  flick(d, -10, 6); // 1 unit a frame upwards: 60 units a second
  const float lifted = y();
  EXPECT_NEAR(lifted, 26, 1e-4);
  EXPECT_FALSE(d.camera().animating());
  d.frames(10);
  EXPECT_EQ(y(), lifted);
}

// The map as the game builds it: level 40 reached, opened at the bottom.
class MyLevel : public testing::Test {
protected:
  void open(int last, float stored) {
    keys::LastLevel.set(*d.store, last);
    keys::CurrentLevel.set(*d.store, last);
    keys::Camera.set(*d.store, stored);
    d.open("Map");
    d.frames(2);
  }
  engine::GameObject& button() { return *d.camera().myLevelButton.get(); }
  float y() { return d.rt.camera().position.y; }
  FrontDoor d{100};
};

TEST_F(MyLevel, ShowsWhileThePlayersLevelIsOffScreenAndGlidesThere) {
  open(40, 0);
  ASSERT_TRUE(button().activeSelf());
  EXPECT_EQ(d.camera().myLevelLabel->text, "MY LEVEL \u25B2");
  const float to = *d.camera().myLevelHeight();
  EXPECT_NEAR(to, d.map().buttonOf(40)->gameObject().position().y, 1e-4);
  ASSERT_TRUE(button().get<engine::Button>()->press());
  EXPECT_TRUE(d.camera().animating());
  d.run(d.camera().glideSeconds / 2);
  EXPECT_GT(y(), 0);
  EXPECT_LT(y(), to);
  d.run(d.camera().glideSeconds);
  EXPECT_FLOAT_EQ(y(), to);
  EXPECT_FALSE(d.camera().animating());
  EXPECT_FALSE(button().activeSelf()) << "the level is on the screen now";
  EXPECT_FLOAT_EQ(keys::Camera.get(*d.store), 0) << "only PLAY stores the camera";

  // Scrolled far above it, the button points down.
  d.rt.camera().position.y = to + 20;
  d.frames(1);
  EXPECT_TRUE(button().activeSelf());
  EXPECT_EQ(d.camera().myLevelLabel->text, "MY LEVEL \u25BC");
}

TEST_F(MyLevel, StaysHiddenWhileThePlayersLevelIsOnTheScreenOrAPanelIsOpen) {
  open(2, 0);
  EXPECT_FALSE(button().activeSelf());
  open(40, 0);
  ASSERT_TRUE(button().activeSelf());
  d.map().buttonOf(1)->button->press(); // the play popup
  d.frames(1);
  EXPECT_TRUE(button().activeSelf()); // under the popup, which takes the taps
  const float before = y();
  button().get<engine::Button>()->press();
  d.run(1);
  EXPECT_EQ(y(), before) << "the map moved under an open panel";
}

// The sky takes the look of the band of levels in the middle of the
// screen, fading from one band's to the next.
TEST(MapSkyTest, FollowsTheThemeOfTheBandInTheMiddleOfTheScreen) {
  FrontDoor d(100);
  keys::Camera.set(*d.store, 0);
  d.open("Map");
  d.frames(1);
  auto* themed = d.rt.findAll<app::MapSky>().front();
  const engine::Image* sky = themed->base.get();
  EXPECT_EQ(d.rt.spriteName(sky->sprite), "background/night");
  const float level30 = d.map().buttonOf(30)->gameObject().position().y;
  EXPECT_EQ(themed->levelAt(level30), 30);
  EXPECT_EQ(themed->levelAt(-100), 1);
  EXPECT_EQ(themed->levelAt(1e6f), 100);
  d.rt.camera().position.y = level30;
  d.frames(2);
  EXPECT_TRUE(themed->animating());
  EXPECT_TRUE(themed->over->gameObject().activeSelf());
  d.run(1);
  EXPECT_EQ(d.rt.spriteName(sky->sprite), "background/sea");
  EXPECT_FALSE(themed->over->gameObject().activeSelf());
  EXPECT_FALSE(themed->animating());
}

// The map and the start screen ask for the whole of a tall window (the
// level keeps its 9:16); on a taller screen the map keeps its width and
// sees more of its height.
TEST(MapFill, TheMapAndTheStartScreenFillATallScreenAndTheLevelDoesNot) {
  FrontDoor d(30);
  keys::Level(1).set(*d.store, 1);
  d.open("Start");
  EXPECT_TRUE(d.rt.fillsScreen());
  d.open("Map");
  EXPECT_TRUE(d.rt.fillsScreen());
  d.frames(1);
  EXPECT_FLOAT_EQ(d.rt.camera().orthographicSize, app::map_layout::kCameraHalfHeight);
  d.rt.screen() = {540, 1200};
  d.frames(1);
  EXPECT_FLOAT_EQ(d.rt.camera().orthographicSize, app::map_layout::kCameraHalfHeight * 1.25f);
  d.open("Game");
  EXPECT_FALSE(d.rt.fillsScreen());
}
