// The widget layer: layout against the 1080 x 1920 reference and its
// scaling, button presses through touches (hit-testing) and directly, the
// popup animation, the slider and particle bursts.
#include "engine/runtime.h"
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::Rect;
using engine::Vec2;

// ---- Layout ------------------------------------------------------------------

struct ScaleCase {
  const char* name;
  engine::Screen screen;
  float scale;
  Vec2 offset;
};

// GoogleTest finds this by its name and argument types, and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class UiScaleOf : public testing::TestWithParam<ScaleCase> {};

// The scale is the smaller of width / 1080 and height / 1920, and the space left over is split
// evenly. For 600 x 960 that is min(0.556, 0.5) = 0.5; the reference then takes 540 pixels of
// width, and half of the other 60 gives the offset of 30.
TEST_P(UiScaleOf, FitsTheReferenceUniformlyAndCentred) {
  const ScaleCase& c = GetParam();
  const engine::UiScale s = engine::UiScale::of(c.screen);
  EXPECT_FLOAT_EQ(s.scale, c.scale);
  EXPECT_FLOAT_EQ(s.offset.x, c.offset.x);
  EXPECT_FLOAT_EQ(s.offset.y, c.offset.y);
  // The two mappings must undo each other, since touches go from screen to reference while drawing
  // goes the other way.
  const Vec2 back = s.toReference(s.toScreen({333, 1234}));
  EXPECT_NEAR(back.x, 333, 1e-3);
  EXPECT_NEAR(back.y, 1234, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiScaleOf,
                         testing::Values(ScaleCase{"phone", {540, 960}, 0.5f, {0, 0}},
                                         ScaleCase{"reference", {1080, 1920}, 1, {0, 0}},
                                         ScaleCase{"wider", {600, 960}, 0.5f, {30, 0}},
                                         ScaleCase{"taller", {540, 1000}, 0.5f, {0, 20}}),
                         [](const auto& info) { return std::to_string(info.index); });

// The expected rect is x, y, width, height with y growing upwards, so an anchor y of 1 is the
// parent's top edge.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, size, pivot, position;
  Rect expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class WidgetLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(WidgetLayout, PlacesTheRectInItsParent) {
  const LayoutCase& c = GetParam();
  engine::Widget w;
  w.anchorMin = c.anchorMin;
  w.anchorMax = c.anchorMax;
  w.size = c.size;
  w.pivot = c.pivot;
  const Rect parent{100, 200, 1000, 500};
  EXPECT_EQ(engine::layoutRect(w, {c.position.x, c.position.y, 0}, parent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, WidgetLayout,
    testing::Values(
        LayoutCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {200, 100},
                   {0.5f, 0.5f},
                   {0, 0},
                   {500, 400, 200, 100}},
        LayoutCase{"offset from centre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {200, 100},
                   {0.5f, 0.5f},
                   {50, -20},
                   {550, 380, 200, 100}},
        LayoutCase{"top left corner, pivot at its own corner",
                   {0, 1},
                   {0, 1},
                   {200, 100},
                   {0, 1},
                   {10, -10},
                   {110, 590, 200, 100}},
        LayoutCase{"stretched across",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 200, 1000, 500}},
        LayoutCase{"stretched with margins",
                   {0, 0},
                   {1, 1},
                   {-40, -20},
                   {0.5f, 0.5f},
                   {0, 0},
                   {120, 210, 960, 480}},
        LayoutCase{
            "a top bar", {0, 1}, {1, 1}, {0, 120}, {0.5f, 1}, {0, 0}, {100, 580, 1000, 120}}),
    [](const auto& info) { return std::to_string(info.index); });

// A runtime with a canvas and a phone-sized screen.
class Ui : public testing::Test {
protected:
  // A 540 x 960 screen gives a scale of 0.5 with no offset, so a reference point is twice its
  // pixel position throughout these tests.
  Ui() {
    rt.screen() = {540, 960};
    rt.setInputSource(std::move(owned));
    canvas = &rt.create("Canvas");
    canvas->add<engine::Canvas>();
  }
  engine::GameObject& widget(engine::GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return engine::makeWidget(rt, parent, "w", anchor, pos, size);
  }
  // The listener keeps a reference to the caller's counter, so the counter must live as long as
  // the button can still be pressed.
  engine::Button& button(engine::GameObject& parent, Vec2 pos, Vec2 size, int& presses) {
    engine::GameObject& o = widget(parent, {0.5f, 0.5f}, pos, size);
    auto& b = o.add<engine::Button>();
    b.addListener([&presses] { ++presses; });
    return b;
  }
  // A tap at a reference point: down in one frame, up in the next.
  void tap(Vec2 ref, Vec2 releaseAt = {-1, -1}) {
    const engine::UiScale s = engine::UiScale::of(rt.screen());
    const Vec2 down = s.toScreen(ref);
    // A negative x means "release where it went down". Both points are given in reference units
    // and turned into pixels here, because the input source works in screen coordinates.
    const Vec2 up = releaseAt.x < 0 ? down : s.toScreen(releaseAt);
    // Down, move and up each get a frame of their own, so the buttons see every stage of the
    // touch. A last frame follows with no new input. The finger id only has to stay the same
    // through the tap.
    input->now().down(3, down);
    rt.frame(1 / 60.0f);
    input->now().move(3, up);
    rt.frame(1 / 60.0f);
    input->now().up(3, up);
    rt.frame(1 / 60.0f);
    rt.frame(1 / 60.0f);
  }

  engine::Runtime rt;
  std::unique_ptr<engine::ScriptedInput> owned = std::make_unique<engine::ScriptedInput>();
  // Taken while owned still holds the object: members initialise in declaration order, and the
  // constructor body then moves owned into the runtime. Declared above owned, this would read a
  // pointer not yet set.
  engine::ScriptedInput* input = owned.get();
  engine::GameObject* canvas = nullptr;
};

// The halved panel pulls the child's centre from (240, 1160) to (390, 1060) and its width from 200
// to 100. A child therefore has to be placed through its ancestors' scales, not from its own
// anchors alone.
TEST_F(Ui, ChildrenScaleWithTheirParentAboutItsPivot) {
  engine::GameObject& panel = widget(*canvas, {0.5f, 0.5f}, {0, 0}, {800, 600});
  engine::GameObject& child = widget(panel, {0, 1}, {100, -100}, {200, 100}); // pivot centred
  panel.setLocalScale({0.5f, 0.5f, 1});
  const auto place = engine::placeOf(child);
  ASSERT_TRUE(place);
  // Unscaled the child's centre is at (140 + 100, 1260 - 100); halved
  // towards the panel's centre (540, 960).
  EXPECT_NEAR(place->rect.center().x, 540 + (240 - 540) * 0.5f, 1e-3);
  EXPECT_NEAR(place->rect.center().y, 960 + (1160 - 960) * 0.5f, 1e-3);
  EXPECT_NEAR(place->rect.w, 100, 1e-3);
  EXPECT_EQ(place->natural, (Vec2{200, 100})); // its art is painted at rest size
}

TEST_F(Ui, AWidgetsCentreMapsToTheScreenAndTheWorld) {
  // The centre lies 100 below the top edge, at reference (540, 1820), which is pixel (270, 910) at
  // a scale of 0.5.
  engine::GameObject& top = widget(*canvas, {0.5f, 1}, {0, -100}, {300, 100});
  const auto screen = engine::screenCenterOf(top, rt.screen());
  ASSERT_TRUE(screen);
  EXPECT_NEAR(screen->x, 270, 1e-3);
  EXPECT_NEAR(screen->y, 910, 1e-3);
  const auto world = engine::worldCenterOf(top, rt.camera(), rt.screen());
  ASSERT_TRUE(world);
  EXPECT_NEAR(world->x, 0, 1e-4);
  // Half the screen height, 480 pixels, stands for one orthographicSize in the world. Pixel 910 is
  // therefore 910 / 480 - 1, about 0.896, of that size above the camera's centre.
  EXPECT_NEAR(world->y, rt.camera().orthographicSize * (910.0f / 480 - 1), 1e-4);
  // A widget without a canvas above it has nothing to be laid out against, so its place comes back
  // empty.
  engine::GameObject& loose = rt.create("NotUnderACanvas");
  loose.add<engine::Widget>();
  EXPECT_FALSE(engine::placeOf(loose));
}

// ---- Buttons -------------------------------------------------------------------

TEST_F(Ui, ATapOnAButtonPressesItOnce) {
  int presses = 0;
  // The button reaches 150 to either side and 75 up and down from (540, 960), so an offset of
  // (140, 70) hits it and one of 160 sideways misses.
  button(*canvas, {0, 0}, {300, 150}, presses);
  tap({540, 960});
  EXPECT_EQ(presses, 1);
  tap({540 + 140, 960 + 70}); // just inside the corner
  EXPECT_EQ(presses, 2);
  tap({540 + 160, 960}); // just outside
  EXPECT_EQ(presses, 2);
}

TEST_F(Ui, APressCountsOnlyWhenReleasedOverTheSameButton) {
  int a = 0, b = 0;
  button(*canvas, {-300, 0}, {200, 200}, a);
  button(*canvas, {300, 0}, {200, 200}, b);
  // The buttons' centres are at x = 240 and x = 840. A release over B must press neither: A has
  // lost the finger, and B never had the press begin on it.
  tap({240, 960}, {840, 960}); // down on A, up on B
  EXPECT_EQ(a + b, 0);
  tap({240, 960}, {260, 980}); // a small slide stays on A
  EXPECT_EQ(a, 1);
}

TEST_F(Ui, HeldShowsWhileTheFingerIsOnTheButton) {
  int presses = 0;
  engine::Button& b = button(*canvas, {0, 0}, {300, 150}, presses);
  // The touch is driven by hand instead of through tap(), because held() has to be read between
  // the frames.
  const Vec2 at = engine::UiScale::of(rt.screen()).toScreen({540, 960});
  input->now().down(1, at);
  rt.frame(1 / 60.0f);
  EXPECT_TRUE(b.held());
  input->now().move(1, {0, 0});
  rt.frame(1 / 60.0f);
  EXPECT_FALSE(b.held()); // slid off: no press on release
  input->now().up(1, {0, 0});
  rt.frame(1 / 60.0f);
  EXPECT_EQ(presses, 0);
}

TEST_F(Ui, DisabledOrHiddenButtonsTakeNoPress) {
  int presses = 0;
  engine::Button& b = button(*canvas, {0, 0}, {300, 150}, presses);
  // A tap and a direct press() go through the same conditions, so code that calls press() can't
  // get past a disabled button.
  b.interactable = false;
  tap({540, 960});
  EXPECT_FALSE(b.press());
  EXPECT_EQ(b.tint(), b.disabledColor);
  b.interactable = true;
  b.gameObject().setActive(false);
  tap({540, 960});
  EXPECT_FALSE(b.press());
  // The canvas goes off before the button comes back on, so the button's own flag is active while
  // its parent hides it. That must block the press too.
  canvas->setActive(false);
  b.gameObject().setActive(true);
  tap({540, 960});
  EXPECT_EQ(presses, 0);
  // Nothing from the refused taps is kept for later: the count goes from 0 to exactly 1.
  canvas->setActive(true);
  EXPECT_TRUE(b.press()); // the same call the bot and tests make
  EXPECT_EQ(presses, 1);
}

TEST_F(Ui, TheButtonDrawnLastIsTheOneUnderTheFinger) {
  int under = 0, over = 0;
  button(*canvas, {0, 0}, {400, 400}, under);
  // Added after the first button, so this widget and its child are drawn over it and are asked
  // first for a touch.
  engine::GameObject& panel = widget(*canvas, {0.5f, 0.5f}, {0, 0}, {600, 600});
  button(panel, {0, 0}, {200, 200}, over);
  tap({540, 960});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  // At 150 from the centre the tap is past the small button's 100 but within the large one's 200.
  // The widget between them covers this point too, yet it has no Panel component and lets the
  // touch through.
  tap({540 + 150, 960}); // outside the small one, inside the big one
  EXPECT_EQ(under, 1);
}

TEST_F(Ui, AModalPanelKeepsTouchesFromWhatLiesBelowIt) {
  int hud = 0, ok = 0;
  // This button sits at reference (540, 1660), above the popup, which spans 560 to 1360 in height.
  // The Panel must therefore block touches outside its own rect as well.
  button(*canvas, {0, 700}, {200, 200}, hud);
  engine::GameObject& popup = widget(*canvas, {0.5f, 0.5f}, {0, 0}, {800, 800});
  popup.add<engine::Panel>();
  button(popup, {0, 0}, {300, 150}, ok);
  auto& c = *canvas->get<engine::Canvas>();
  const engine::UiScale s = engine::UiScale::of(rt.screen());
  // blocksAt takes screen pixels, hence the conversion from reference units.
  EXPECT_TRUE(c.blocksAt(s.toScreen({540, 1660})));
  tap({540, 1660});
  EXPECT_EQ(hud, 0);
  tap({540, 960});
  EXPECT_EQ(ok, 1);
  popup.setActive(false);
  // An inactive panel stops blocking at once, without a frame in between.
  EXPECT_FALSE(c.blocksAt(s.toScreen({100, 100})));
  tap({540, 1660});
  EXPECT_EQ(hud, 1);
}

TEST_F(Ui, AHandlerMayHideItsOwnPanel) {
  int presses = 0;
  engine::GameObject& popup = widget(*canvas, {0.5f, 0.5f}, {0, 0}, {800, 800});
  engine::Button& close = button(popup, {0, 0}, {300, 150}, presses);
  // The second listener hides the button's own parent while the press is still being delivered, so
  // the dispatch has to cope with its button going inactive halfway.
  close.addListener([&] { popup.setActive(false); });
  tap({540, 960});
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(popup.activeSelf());
}

// ---- Popup animation, slider, particles ------------------------------------------

TEST_F(Ui, PlayCanvasPopsThePanelInAndHidingResetsIt) {
  engine::GameObject& popup = widget(*canvas, {0.5f, 0.5f}, {0, 0}, {800, 800});
  // A resting scale other than 1 shows that the animation returns to the panel's own size and not
  // to a fixed one.
  popup.setLocalScale({0.9f, 0.9f, 1});
  auto& anim = popup.add<engine::Animator>();
  rt.frame(1 / 60.0f);
  anim.setBool(engine::kPlayCanvas, true);
  // Scale and alpha drop to 0 inside setBool, before any frame runs, so the popup can't flash at
  // full size first.
  EXPECT_FLOAT_EQ(popup.localScale().x, 0);
  EXPECT_FLOAT_EQ(popup.get<engine::Widget>()->alpha, 0);
  float peak = 0;
  // Sixty frames are one second, enough for the animation to finish. The peak is tracked because
  // the overshoot is gone by the end.
  for (int i = 0; i < 60; ++i) {
    rt.frame(1 / 60.0f);
    peak = std::max(peak, popup.localScale().x);
  }
  EXPECT_GT(peak, 0.9f); // springs past its size
  EXPECT_FLOAT_EQ(popup.localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(popup.get<engine::Widget>()->alpha, 1);
  // The flag stays set after the animation ends, and hiding the panel clears it. The next
  // setBool(true) is then a fresh change that starts the animation again.
  EXPECT_TRUE(anim.getBool(engine::kPlayCanvas));
  popup.setActive(false);
  EXPECT_FALSE(anim.getBool(engine::kPlayCanvas));
  popup.setActive(true);
  anim.setBool(engine::kPlayCanvas, true); // shown again: plays again
  EXPECT_TRUE(anim.playing());
}

TEST_F(Ui, HidingAPanelMidAnimationLeavesItAtItsSize) {
  engine::GameObject& popup = widget(*canvas, {0.5f, 0.5f}, {0, 0}, {800, 800});
  auto& anim = popup.add<engine::Animator>();
  rt.frame(1 / 60.0f);
  anim.setBool(engine::kPlayCanvas, true);
  rt.frame(1 / 60.0f);
  // One frame in, the scale is still on its way. Hiding must put the resting size back, or the
  // half-grown scale would stay on the panel.
  popup.setActive(false);
  EXPECT_EQ(popup.localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_FALSE(anim.playing());
}

// The share is (value - min) / (max - min), held within 0 to 1: 15 in 10..20 gives 0.5, and 150 in
// 0..100 gives 1. An empty range can't be divided by, so there a value at or above the minimum
// counts as full and one below it as empty.
TEST(Slider, FillsByValueOverItsRange) {
  struct Case {
    float value, min, max, expected;
  };
  for (const Case& c :
       {Case{0, 0, 100, 0}, Case{25, 0, 100, 0.25f}, Case{150, 0, 100, 1}, Case{-5, 0, 100, 0},
        Case{15, 10, 20, 0.5f}, Case{5, 5, 5, 1}, Case{0, 0, 0, 1}, Case{-1, 0, 0, 0}}) {
    engine::Slider s;
    s.value = c.value;
    s.minValue = c.min;
    s.maxValue = c.max;
    EXPECT_FLOAT_EQ(s.normalized(), c.expected) << c.value << " in " << c.min << ".." << c.max;
  }
}

TEST_F(Ui, AParticleBurstFliesOutAndEndsWithoutTouchingTheGamesRandomNumbers) {
  // An idle runtime whose random sequence starts out the same as rt's, kept for the comparison at
  // the end.
  engine::Runtime reference;
  engine::GameObject& counter = widget(*canvas, {0.5f, 1}, {0, -100}, {100, 100});
  auto& burst = counter.add<engine::ParticleBurst>();
  burst.count = 20;
  rt.frame(1 / 60.0f);
  burst.play();
  // The particles exist as soon as play() returns; no frame is needed to create them.
  EXPECT_EQ(burst.particles().size(), 20u);
  rt.frame(0.1f);
  float farthest = 0;
  for (const auto& p : burst.particles()) farthest = std::max(farthest, p.pos.length());
  EXPECT_GT(farthest, 20);
  for (int i = 0; i < 60; ++i) rt.frame(1 / 60.0f);
  EXPECT_TRUE(burst.particles().empty());
  // A single draw by the burst from the runtime's generator would shift the sequence and show up
  // here. Effects need a source of their own so that they can't change how a game plays out.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rt.random().next(), reference.random().next());
}

} // namespace
