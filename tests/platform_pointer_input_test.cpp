// Mouse and touch-screen events as the engine's fingers, frame by frame.
#include "platform/window/pointer_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using platform::PointerEvent;
using platform::PointerInput;
using K = PointerEvent::Kind;

PointerEvent mouse(K kind, Vec2 at, bool left = true, std::uint32_t which = 0) {
  PointerEvent e;
  e.kind = kind;
  e.window = at;
  e.leftButton = left;
  e.mouseWhich = which;
  return e;
}

PointerEvent finger(K kind, std::int64_t id, Vec2 at) {
  PointerEvent e;
  e.kind = kind;
  e.finger = id;
  e.window = at;
  return e;
}

// Feeds events frame by frame and describes each frame's touches.
class Fingers {
public:
  Fingers() : input_(tracker_) { input_.setLetterbox(platform::Letterbox(540, 960, 540, 960)); }
  std::string frame(std::initializer_list<PointerEvent> events) {
    for (const auto& e : events) input_.handle(e);
    engine::InputState s;
    tracker_.snapshot(s);
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
    std::string out;
    for (int i = 0; i < s.touchCount(); ++i) {
      const auto& t = s.touch(i);
      if (!out.empty()) out += " ";
      out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y));
    }
    return out;
  }
  PointerInput& input() { return input_; }

private:
  engine::TouchTracker tracker_;
  PointerInput input_;
};

TEST(PointerInput, TheMouseIsOneFingerWhileItsButtonIsHeld) {
  Fingers f;
  EXPECT_EQ(f.frame({mouse(K::MouseMove, {100, 100})}), ""); // hovering is no touch
  EXPECT_EQ(f.frame({mouse(K::MouseDown, {100, 900})}), "0:Began@100,60");
  EXPECT_EQ(f.frame({mouse(K::MouseMove, {150, 900})}), "0:Moved@150,60");
  EXPECT_EQ(f.frame({}), "0:Stationary@150,60");
  EXPECT_EQ(f.frame({mouse(K::MouseUp, {160, 880})}), "0:Ended@160,80");
  EXPECT_EQ(f.frame({}), "");
}

TEST(PointerInput, AClickWithinOneFrameStillBeginsThenEnds) {
  Fingers f;
  EXPECT_EQ(f.frame({mouse(K::MouseDown, {10, 10}), mouse(K::MouseUp, {10, 10})}),
            "0:Began@10,950");
  EXPECT_EQ(f.frame({}), "0:Ended@10,950");
}

TEST(PointerInput, OnlyTheLeftButtonAndRealMiceCount) {
  Fingers f;
  // A touch that SDL also reports as the mouse is taken from the touch alone.
  const std::uint32_t echo = platform::kTouchMouseId;
  EXPECT_EQ(f.frame({mouse(K::MouseDown, {50, 50}, true, echo)}), "");
  EXPECT_EQ(f.frame({mouse(K::MouseDown, {50, 50}, false)}), ""); // right button
  EXPECT_EQ(f.frame({mouse(K::MouseDown, {50, 50}), mouse(K::MouseUp, {60, 50}, false)}),
            "0:Began@50,910");
  EXPECT_EQ(f.frame({mouse(K::MouseMove, {70, 50}, true, echo)}), "0:Stationary@50,910");
}

TEST(PointerInput, TouchFingersAreSeparateFromTheMouseAndEachOther) {
  Fingers f;
  EXPECT_EQ(f.frame({finger(K::FingerDown, 77, {100, 100}), mouse(K::MouseDown, {300, 100})}),
            "1:Began@100,860 0:Began@300,860");
  EXPECT_EQ(f.frame({finger(K::FingerDown, 78, {200, 200}), finger(K::FingerMove, 77, {110, 100})}),
            "1:Moved@110,860 0:Stationary@300,860 2:Began@200,760");
  EXPECT_EQ(f.frame({finger(K::FingerUp, 77, {110, 100})}),
            "1:Ended@110,860 0:Stationary@300,860 2:Stationary@200,760");
  // A lifted finger's SDL id coming back is a new touch with a new id.
  EXPECT_EQ(f.frame({finger(K::FingerDown, 77, {5, 5})}),
            "0:Stationary@300,860 2:Stationary@200,760 3:Began@5,955");
}

TEST(PointerInput, LosingFocusCancelsEveryHeldFinger) {
  Fingers f;
  f.frame({mouse(K::MouseDown, {100, 100}), finger(K::FingerDown, 5, {200, 200})});
  EXPECT_EQ(f.frame({PointerEvent{K::FocusLost}}), "0:Cancelled@100,860 1:Cancelled@200,760");
  EXPECT_FALSE(f.input().mouseDown());
  // The release that comes after the window is back ends nothing.
  EXPECT_EQ(f.frame({mouse(K::MouseUp, {100, 100})}), "");
}

TEST(PointerInput, PositionsGoThroughTheLetterbox) {
  Fingers f;
  f.input().setLetterbox(platform::Letterbox(800, 960, 800, 960)); // bars of 130
  EXPECT_EQ(f.frame({mouse(K::MouseDown, {130, 960})}), "0:Began@0,0");
  EXPECT_EQ(f.frame({mouse(K::MouseMove, {20, 480})}),
            "0:Moved@0,480"); // in the bar: held at the edge
}

} // namespace
