// Input as the game reads it (touch phases, the space key, scripted input
// through frames) and the camera and screen that touches are mapped with.
#include "engine/runtime.h"
#include "support/probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::TouchTracker;
using engine::Vec2;
using engine::Vec3;
using testing::ElementsAre;
using testing::ElementsAreArray;

// ---- Touch phases ----------------------------------------------------------

std::string describe(const engine::InputState& in) {
  // Indexed by the numeric value of the phase, so the order here has to match that of TouchPhase;
  // a phase added or moved there needs the same change here.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
  std::string out;
  for (int i = 0; i < in.touchCount(); ++i) {
    const auto& t = in.touch(i);
    if (!out.empty()) out += " ";
    out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
  }
  // Puts the space key after the touches, as in "0:Moved space". A frame with no input gives an
  // empty string.
  if (in.spaceDown()) out += out.empty() ? "space" : " space";
  return out;
}

struct TouchScript {
  const char* name;
  // Raw events before each frame's snapshot.
  std::vector<std::function<void(TouchTracker&)>> frames;
  // One description for each frame, in the form describe() gives it.
  std::vector<std::string> expected;
};

void PrintTo(const TouchScript& s, std::ostream* os) { *os << s.name; }

class EngineTouch : public testing::TestWithParam<TouchScript> {};

// Plays the script frame by frame: the raw events go to the tracker, then a snapshot turns them
// into phases. The same state object is filled each time, so touches of an earlier frame must not
// linger in it.
TEST_P(EngineTouch, PhasesFollowTheRawEvents) {
  TouchTracker tracker;
  engine::InputState state;
  std::vector<std::string> seen;
  for (const auto& events : GetParam().frames) {
    // A null entry is a frame without events; calling an empty std::function would throw.
    if (events) events(tracker);
    tracker.snapshot(state);
    seen.push_back(describe(state));
  }
  EXPECT_THAT(seen, ElementsAreArray(GetParam().expected));
}

// The helpers return lambdas that run long after the call, so they capture finger and position by
// value.
auto down(int f, Vec2 p = {10, 10}) {
  return [=](TouchTracker& t) { t.down(f, p); };
}
auto move(int f, Vec2 p) {
  return [=](TouchTracker& t) { t.move(f, p); };
}
auto up(int f, Vec2 p = {10, 10}) {
  return [=](TouchTracker& t) { t.up(f, p); };
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineTouch,
    testing::Values(
        TouchScript{"tapHeldMovedLifted",
                    {down(0), nullptr, move(0, {20, 10}), nullptr, up(0), nullptr},
                    {"0:Began", "0:Stationary", "0:Moved", "0:Stationary", "0:Ended", ""}},
        TouchScript{"downAndUpInOneFrame",
                    {[](TouchTracker& t) {
                       // Both events fall in one frame, yet the finger is first reported as Began
                       // and its Ended waits for the next frame. Otherwise a quick tap could pass
                       // without the game seeing it begin.
                       t.down(0, {1, 1});
                       t.up(0, {1, 1});
                     },
                     nullptr, nullptr},
                    {"0:Began", "0:Ended", ""}},
        TouchScript{"moveBackToTheLastPlaceIsStationary",
                    {down(0, {5, 5}),
                     [](TouchTracker& t) {
                       // Movement is judged by the place at the snapshot, not by the events: from
                       // 5,5 to 9,9 and back to 5,5 counts as no movement.
                       t.move(0, {9, 9});
                       t.move(0, {5, 5});
                     }},
                    {"0:Began", "0:Stationary"}},
        TouchScript{"cancelled",
                    {down(3), [](TouchTracker& t) { t.cancel(3); }, nullptr},
                    {"3:Began", "3:Cancelled", ""}},
        TouchScript{"twoFingers",
                    {down(0), down(1), up(0), up(1), nullptr},
                    {"0:Began", "0:Stationary 1:Began", "0:Ended 1:Stationary", "1:Ended", ""}},
        TouchScript{"aRepeatedDownOfAHeldFingerIsIgnored",
                    {down(0), down(0), up(0)},
                    {"0:Began", "0:Stationary", "0:Ended"}},
        TouchScript{"theSameFingerAgainRightAfterItsUp",
                    {down(0), up(0), down(0), nullptr},
                    {"0:Began", "0:Ended", "0:Began", "0:Stationary"}},
        // The mouse is often finger -1.
        TouchScript{"negativeFingerId",
                    {down(-1), move(-1, {30, 30}), nullptr, up(-1), nullptr},
                    {"-1:Began", "-1:Moved", "-1:Stationary", "-1:Ended", ""}},
        TouchScript{"spaceKeyIsDownForOneFrame",
                    {[](TouchTracker& t) { t.keySpace(); }, nullptr},
                    {"space", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// anyDown() follows the raw events at once, while the snapshot taken after the lift still holds
// the touch that began and ended in between, with its position.
TEST(EngineTouchTracker, KnowsWhetherAFingerIsDown) {
  TouchTracker t;
  engine::InputState s;
  EXPECT_FALSE(t.anyDown());
  t.down(0, {1, 1});
  EXPECT_TRUE(t.anyDown());
  t.up(0, {1, 1});
  EXPECT_FALSE(t.anyDown());
  t.snapshot(s);
  EXPECT_EQ(s.touchCount(), 1);
  EXPECT_EQ(s.touch(0).position, (Vec2{1, 1}));
}

TEST(EngineTouchTracker, KeepsAtMostTenTouchesAFrame) {
  TouchTracker t;
  engine::InputState s;
  // Puts down twelve fingers, more than one frame holds; the surplus must be dropped.
  for (int f = 0; f < 12; ++f) t.down(f, {1, 1});
  t.snapshot(s);
  EXPECT_EQ(s.touchCount(), static_cast<int>(engine::InputState::kMaxTouches));
}

TEST(EngineScriptedInput, ReachesBehavioursThroughTheFrame) {
  engine::Runtime rt;
  auto script = std::make_unique<engine::ScriptedInput>();
  // Keeps a reference before the ownership moves into the runtime, so the test can go on feeding
  // events to the source.
  engine::ScriptedInput& input = *script;
  rt.setInputSource(std::move(script));
  testing_support::Journal journal;
  std::vector<std::string> seen;
  rt.create("reader").add<testing_support::Probe>(journal, "r").onUpdate =
      [&](testing_support::Probe& p) {
        // Reads the input inside the update hook, the way game behaviours see it, and notes the x
        // of the first touch.
        const auto& in = p.rt().input();
        std::string s = describe(in);
        if (in.touchCount() > 0) s += "@" + std::to_string(int(in.touch(0).position.x));
        seen.push_back(s);
      };
  // Events given before a frame show up in that frame's update. The last of the four frames has no
  // events and shows that an ended touch is gone one frame later.
  input.now().down(0, {100, 200});
  rt.frame(0.02f);
  input.now().move(0, {150, 200});
  input.now().keySpace();
  rt.frame(0.02f);
  input.now().up(0, {160, 200});
  rt.frame(0.02f);
  rt.frame(0.02f);
  EXPECT_THAT(seen, ElementsAre("0:Began@100", "0:Moved space@150", "0:Ended@160", ""));

  // Without a source a frame has no input at all.
  rt.setInputSource(nullptr);
  rt.frame(0.02f);
  EXPECT_EQ(seen.back(), "");
}

// ---- Camera and screen -----------------------------------------------------

TEST(EngineCamera, DefaultsAreAPortraitVirtualScreen) {
  engine::Runtime rt;
  EXPECT_EQ(rt.screen().width, 540);
  EXPECT_EQ(rt.screen().height, 960);
  EXPECT_FLOAT_EQ(rt.camera().orthographicSize, 5.0f);
  // The height shown is twice the orthographic size, 10 units; times 540 / 960 this makes a width
  // of 5.625.
  EXPECT_DOUBLE_EQ(rt.camera().visibleWidth(rt.screen()), 2.0 * 5.0 * 540 / 960);
}

struct ScreenPoint {
  Vec3 screen;
  Vec3 world;
};

TEST(EngineCamera, ScreenCornersAndCentreMapOntoTheVisibleWorld) {
  engine::Camera cam;
  cam.orthographicSize = 8;
  cam.position = {1, 2, -10};
  const engine::Screen screen{1080, 1920};
  // The height is 2 * 8 = 16 units, and 16 * 1080 / 1920 makes a width of 9.
  const float halfW = static_cast<float>(cam.visibleWidth(screen) / 2); // 4.5
  ASSERT_FLOAT_EQ(halfW, 4.5f);
  // Screen y grows upwards from the bottom left corner, so {0, 0} lies at y = 2 - 8 = -6. The
  // screen z is added to the camera's: 10 on top of -10 gives 0. The last point lies a quarter in
  // from both edges, at x = 1 - 2.25 = -1.25.
  const ScreenPoint points[] = {
      {{540, 960, 0}, {1, 2, -10}},
      {{0, 0, 0}, {1 - halfW, 2 - 8, -10}},
      {{1080, 1920, 0}, {1 + halfW, 2 + 8, -10}},
      {{0, 1920, 10}, {1 - halfW, 10, 0}},
      {{270, 480, 0}, {1 - halfW / 2, -2, -10}},
  };
  for (const auto& p : points) {
    const Vec3 w = cam.screenToWorld(p.screen, screen);
    EXPECT_NEAR(w.x, p.world.x, 1e-4f);
    EXPECT_NEAR(w.y, p.world.y, 1e-4f);
    EXPECT_NEAR(w.z, p.world.z, 1e-4f);
    // The way back gives two components only, so z is not compared.
    const Vec2 back = cam.worldToScreen(w, screen);
    EXPECT_NEAR(back.x, p.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, p.screen.y, 1e-2f);
  }
}

TEST(EngineCamera, RoundTripsAcrossScreenShapes) {
  const engine::Screen screens[] = {{540, 960}, {1080, 2400}, {768, 1024}, {1920, 1080}};
  for (const auto& screen : screens) {
    engine::Camera cam;
    cam.orthographicSize = 6.5f;
    cam.position = {-3, 40, -10};
    // Takes both edges, the middle and one odd place, so that an offset and a wrong scale would
    // each show.
    for (float x : {0.0f, 13.0f, screen.width * 0.5f, float(screen.width)})
      for (float y : {0.0f, 77.0f, float(screen.height)}) {
        const Vec2 back = cam.worldToScreen(cam.screenToWorld({x, y, 0}, screen), screen);
        EXPECT_NEAR(back.x, x, 2e-3f) << screen.width << "x" << screen.height;
        EXPECT_NEAR(back.y, y, 2e-3f) << screen.width << "x" << screen.height;
      }
    // The tolerance needs the width in double precision: for 1080 by 2400 it is 13 * 0.45 = 5.85,
    // which a float misses by more than 1e-9.
    EXPECT_NEAR(cam.visibleWidth(screen), 13.0 * screen.width / screen.height, 1e-9);
  }
}

} // namespace
