#pragma once
// Input as the game reads it: the touches of this frame with their phases
// and screen positions (pixels, origin at the bottom left), and whether
// the space key went down this frame.
#include <array>
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/input_event.h"
#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
};

class InputState {
public:
  static constexpr std::size_t kMaxTouches = 10;
  int touchCount() const { return static_cast<int>(count_); }
  const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
  bool spaceDown() const { return spaceDown_; }
  // The back key (Escape on a desktop): leaves or pauses what is shown.
  bool backDown() const { return backDown_; }
  // A desktop's ways to scroll: mouse wheel notches this frame (positive
  // away from the player: up the screen), and Page Up (+1) / Page Down
  // (-1) presses.
  float wheel() const { return wheel_; }
  int pages() const { return pages_; }

  void clear() {
    count_ = 0;
    spaceDown_ = backDown_ = false;
    wheel_ = 0;
    pages_ = 0;
  }
  void addTouch(const Touch& t) {
    if (count_ < kMaxTouches) touches_[count_++] = t;
  }
  void setSpaceDown(bool down) { spaceDown_ = down; }
  void setBackDown(bool down) { backDown_ = down; }
  void setScroll(float wheel, int pages) {
    wheel_ = wheel;
    pages_ = pages;
  }

private:
  std::array<Touch, kMaxTouches> touches_{};
  std::size_t count_ = 0;
  bool spaceDown_ = false;
  bool backDown_ = false;
  float wheel_ = 0;
  int pages_ = 0;
};

// Turns raw finger events (down, move, up) into per-frame touch phases: a
// touch is Began in the frame it went down, Moved or Stationary while it
// stays, Ended in the frame it was lifted (an up in the same frame as its
// down shows Began first and Ended in the next frame).
class TouchTracker {
public:
  void down(int finger, Vec2 pos);
  void move(int finger, Vec2 pos);
  void up(int finger, Vec2 pos);
  void cancel(int finger);
  void keySpace();
  void keyBack();
  // A finger or key event as one of the calls above.
  void apply(const InputEvent& e);
  // Desktop scrolling: wheel notches and Page Up (+1) / Page Down (-1).
  void wheel(float notches);
  void keyPage(int step);
  // Writes this frame's snapshot and forgets ended touches.
  void snapshot(InputState& out);
  bool anyDown() const;
  // Hears every event that changes what the next snapshot shows (a move
  // to where the finger already is changes nothing); null: none.
  void setObserver(InputObserver* o) { observer_ = o; }

private:
  struct Finger {
    int id;
    Vec2 pos, lastReported;
    bool fresh = true;   // went down since the last snapshot
    bool lifted = false; // lifted since the last snapshot
    bool cancelled = false;
    bool over = false; // its end was reported: dropped after the snapshot
  };
  Finger* find(int id);
  void tell(InputEvent::Kind kind, int finger, Vec2 at = {}, double value = 0);
  std::vector<Finger> fingers_;
  bool space_ = false, back_ = false;
  InputObserver* observer_ = nullptr;
  float wheel_ = 0;
  int pages_ = 0;
};

// Where a frame's input comes from: the window, a script, the bot.
class InputSource {
public:
  virtual ~InputSource() = default;
  virtual void poll(InputState& out) = 0;
};

// Scripted input for tests: raw events queued for coming frames.
class ScriptedInput final : public InputSource {
public:
  // Events for the next frame polled (call repeatedly per frame).
  TouchTracker& now() { return tracker_; }
  void poll(InputState& out) override { tracker_.snapshot(out); }

private:
  TouchTracker tracker_;
};

} // namespace engine
