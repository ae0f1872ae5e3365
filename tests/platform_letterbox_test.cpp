// The play area inside the window and the mapping of window points to the
// engine's screen points (origin bottom left) and back.
#include "platform/window/letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::Vec2;
using platform::IRect;
using platform::Letterbox;

// One window and the play area expected in it. The window's size comes twice, in points and in
// drawable pixels, and so does the expectation: area is in points, pixelArea in drawable pixels.
// They differ on a high density display.
struct Fit {
  const char* name;
  int windowW, windowH, pixelW, pixelH;
  IRect area, pixelArea;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as Fit. A
// failing case then prints its name instead of its bytes.
void PrintTo(const Fit& f, std::ostream* os) { *os << f.name; }

class LetterboxFit : public testing::TestWithParam<Fit> {};

TEST_P(LetterboxFit, KeepsNineBySixteenCentred) {
  const Fit& f = GetParam();
  const Letterbox box(f.windowW, f.windowH, f.pixelW, f.pixelH);
  EXPECT_EQ(box.area(), f.area);
  EXPECT_EQ(box.pixelArea(), f.pixelArea);
  // The engine's screen takes its size from the area in points, so the high density case expects
  // 540 x 960 here although it draws 1080 x 1920 pixels.
  EXPECT_EQ(box.screen().width, f.area.w);
  EXPECT_EQ(box.screen().height, f.area.h);
}

// The landscape case shows the rounding: 1080 * 9 / 16 is 607.5, taken as 608, and the bars are
// (1920 - 608) / 2 = 656. At 541 x 961 the width comes to 540.56, rounds to 541 and leaves no
// bars. Tests are named by index because these names hold spaces and colons, which a test name may
// not.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    testing::Values(Fit{"exact", 540, 960, 540, 960, {0, 0, 540, 960}, {0, 0, 540, 960}},
                    Fit{"wide: bars left and right",
                        800,
                        960,
                        800,
                        960,
                        {130, 0, 540, 960},
                        {130, 0, 540, 960}},
                    Fit{"tall: bars above and below",
                        540,
                        1200,
                        540,
                        1200,
                        {0, 120, 540, 960},
                        {0, 120, 540, 960}},
                    Fit{"high density", 540, 960, 1080, 1920, {0, 0, 540, 960}, {0, 0, 1080, 1920}},
                    Fit{"landscape full screen",
                        1920,
                        1080,
                        1920,
                        1080,
                        {656, 0, 608, 1080},
                        {656, 0, 608, 1080}},
                    Fit{"odd size rounds", 541, 961, 541, 961, {0, 0, 541, 961}, {0, 0, 541, 961}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Letterbox, CornersOfThePlayAreaAreTheScreensCorners) {
  const Letterbox box(800, 960, 800, 960); // bars of 130 on both sides
  // Window origin is top left, the engine's is bottom left.
  EXPECT_EQ(box.windowToScreen({130, 0}), (Vec2{0, 960}));
  // The left bar comes off x and y is flipped: 670 - 130 = 540 and 960 - 960 = 0.
  EXPECT_EQ(box.windowToScreen({670, 960}), (Vec2{540, 0}));
  EXPECT_EQ(box.windowToScreen({400, 480}), (Vec2{270, 480}));
}

TEST(Letterbox, WindowToScreenAndBackIsTheSamePoint) {
  const Letterbox box(540, 1200, 540, 1200);
  // The play area covers y from 120 to 1080 here. The points must lie inside it, since a point in
  // a bar is held at the edge and would not come back as itself.
  for (Vec2 w : {Vec2{0, 120}, Vec2{12.5f, 300.25f}, Vec2{539, 1079}, Vec2{270, 600}}) {
    const Vec2 back = box.screenToWindow(box.windowToScreen(w));
    EXPECT_FLOAT_EQ(back.x, w.x);
    EXPECT_FLOAT_EQ(back.y, w.y);
  }
}

TEST(Letterbox, PointsInTheBarsHoldAtTheNearestEdge) {
  const Letterbox box(800, 960, 800, 960);
  EXPECT_EQ(box.windowToScreen({10, 480}), (Vec2{0, 480}));    // left bar
  EXPECT_EQ(box.windowToScreen({790, 480}), (Vec2{540, 480})); // right bar
  // Clamping comes on top of the flip: -50 is held at the top edge, which is 960 in screen points.
  EXPECT_EQ(box.windowToScreen({400, -50}), (Vec2{270, 960})); // dragged above the window
}

TEST(Letterbox, ScreenPointsLandOnDrawablePixels) {
  const Letterbox box(540, 960, 1080, 1920);
  EXPECT_FLOAT_EQ(box.pixelScale(), 2.0f);
  EXPECT_EQ(box.screenToPixel({0, 0}), (Vec2{0, 1920}));
  EXPECT_EQ(box.screenToPixel({270, 480}), (Vec2{540, 960}));
  const Letterbox bars(800, 960, 800, 960);
  // Besides the scale, the bar's offset is added back, so the screen's top left lands at pixel x
  // 130 and not 0.
  EXPECT_EQ(bars.screenToPixel({0, 960}), (Vec2{130, 0}));
}

TEST(Letterbox, ACornerTouchReachesTheCornerOfTheWorld) {
  // Through the camera, the play area's bottom-left corner is the bottom
  // left of the visible world whatever the bars.
  const Letterbox box(700, 1000, 700, 1000);
  engine::Camera camera;
  const IRect& a = box.area();
  const Vec2 s = box.windowToScreen({static_cast<float>(a.x), static_cast<float>(a.y + a.h)});
  const engine::Vec3 w = camera.screenToWorld({s.x, s.y, 10}, box.screen());
  // The camera stands at its defaults, looking at the world's origin, so the left edge is half the
  // visible width below zero.
  EXPECT_NEAR(w.x, -camera.visibleWidth(box.screen()) / 2, 1e-4);
  EXPECT_NEAR(w.y, -camera.orthographicSize, 1e-4);
}

} // namespace

// The start screen and the map take a portrait window whole, whatever its
// shape (a 20:9 phone's 540 x 1200: no bands); a landscape one keeps its
// bars, and so does the level's play area (no fill).
TEST(Letterbox, AFillingSceneTakesAPortraitWindowWhole) {
  const Letterbox tall(540, 1200, 1080, 2400, 0, true);
  EXPECT_TRUE(tall.fills());
  EXPECT_EQ(tall.area(), (IRect{0, 0, 540, 1200}));
  EXPECT_EQ(tall.pixelArea(), (IRect{0, 0, 1080, 2400}));
  EXPECT_EQ(tall.screen().height, 1200);
  EXPECT_FLOAT_EQ(tall.windowToScreen({0, 0}).y, 1200);
  EXPECT_EQ(tall.frameOnly().area(), tall.area());

  const Letterbox play(540, 1200, 540, 1200);
  EXPECT_FALSE(play.fills());
  EXPECT_EQ(play.area(), (IRect{0, 120, 540, 960}));

  const Letterbox wide(900, 700, 900, 700, 0, true);
  EXPECT_FALSE(wide.fills());
  EXPECT_EQ(wide.area().h, 700);
  EXPECT_LT(wide.area().w, 900);
}
