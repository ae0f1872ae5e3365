#include "engine/input.h"

#include <algorithm>

namespace engine {

TouchTracker::Finger* TouchTracker::find(int id) {
  for (auto& f : fingers_)
    if (f.id == id && !f.lifted) return &f;
  return nullptr;
}

void TouchTracker::down(int finger, Vec2 pos) {
  if (find(finger)) return; // a repeated down of a held finger is noise
  fingers_.push_back(Finger{finger, pos, pos});
}

void TouchTracker::move(int finger, Vec2 pos) {
  if (auto* f = find(finger)) f->pos = pos;
}

void TouchTracker::up(int finger, Vec2 pos) {
  if (auto* f = find(finger)) {
    f->pos = pos;
    f->lifted = true;
  }
}

void TouchTracker::cancel(int finger) {
  if (auto* f = find(finger)) {
    f->lifted = true;
    f->cancelled = true;
  }
}

bool TouchTracker::anyDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.lifted; });
}

void TouchTracker::snapshot(InputState& out) {
  out.clear();
  out.setSpaceDown(space_);
  out.setBackDown(back_);
  space_ = back_ = false;
  for (auto& f : fingers_) {
    TouchPhase phase;
    if (f.fresh) {
      phase = TouchPhase::Began;
      f.fresh = false;
      f.lastReported = f.pos;
      out.addTouch({f.id, phase, f.pos});
      continue;
    }
    if (f.lifted)
      phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    else
      phase = f.pos == f.lastReported ? TouchPhase::Stationary : TouchPhase::Moved;
    f.lastReported = f.pos;
    out.addTouch({f.id, phase, f.pos});
    f.over = f.lifted; // any id is a finger's, -1 (the mouse) too
  }
  std::erase_if(fingers_, [](const Finger& f) { return f.over; });
}

} // namespace engine
