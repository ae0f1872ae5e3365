#pragma once
// The window's input as the runtime's input source: SDL's mouse, touch and
// key events go into a TouchTracker between frames; each frame takes a
// snapshot.
#include <SDL.h>

#include "engine/input.h"
#include "platform/window/letterbox.h"
#include "platform/window/pointer_input.h"

namespace platform {

class WindowInput final : public engine::InputSource {
public:
  WindowInput() : pointer_(tracker_) {}
  void setLetterbox(const Letterbox& box) { pointer_.setLetterbox(box); }
  void setWindowSize(int w, int h) {
    windowW_ = w;
    windowH_ = h;
  }
  // True when the event was input.
  bool handle(const SDL_Event& e);
  void cancelAll() { pointer_.cancelAll(); }
  void poll(engine::InputState& out) override { tracker_.snapshot(out); }
  // The touches the next frame shows (a replay puts its events in here).
  engine::TouchTracker& tracker() { return tracker_; }

private:
  engine::TouchTracker tracker_;
  PointerInput pointer_;
  int windowW_ = 1, windowH_ = 1;
};

} // namespace platform
