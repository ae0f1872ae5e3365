#pragma once
// The page's touches, mouse and keys as the runtime's input source: the
// browser's events go into a TouchTracker between frames (they come
// between animation frames), each frame takes a snapshot. The first touch
// on the canvas is the finger; more fingers are ignored until it lifts.
// The mouse is a finger while its left button is held, as in the window.
// With an ad network, its views take their presses first (ad_input), as
// the window's do.
#include <cstdint>
#include <optional>

#include "engine/input.h"
#include "platform/ads/ad_input.h"
#include "platform/window/letterbox.h"
#include "platform/window/pointer_input.h"

namespace platform {

class PageInput final : public engine::InputSource {
public:
  PageInput() : pointer_(tracker_) {}
  void setLetterbox(const Letterbox& box) { pointer_.setLetterbox(box); }
  // The ad network's presses (null: none); it must outlive this input.
  void setAds(AdInput* ads) { ads_ = ads; }

  // A touch began, moved, ended or was cancelled at canvas points (CSS
  // pixels from the canvas's top left). False when it is not the finger
  // (another finger, or the ad network's).
  enum class Phase { Down, Move, Up, Cancel };
  bool touch(Phase phase, std::int64_t id, engine::Vec2 at);
  // The mouse's left button (others are not the finger) and its moves.
  void mouse(Phase phase, bool leftButton, engine::Vec2 at);
  // Space, Escape (back) and the page keys; false for any other key.
  bool key(const char* code);
  void wheel(float notches) { tracker_.wheel(notches); }
  // Lifts every finger as cancelled (the page hidden, the phone turned).
  void cancelAll();

  void poll(engine::InputState& out) override { tracker_.snapshot(out); }
  engine::TouchTracker& tracker() { return tracker_; }

private:
  bool adTouch(Phase phase, std::int64_t id, engine::Vec2 at);
  bool adMouse(Phase phase, bool leftButton, engine::Vec2 at);

  engine::TouchTracker tracker_;
  PointerInput pointer_;
  AdInput* ads_ = nullptr;
  std::optional<std::int64_t> finger_; // the page's id of the touch that is the finger
};

} // namespace platform
