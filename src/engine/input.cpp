/*
 * Gathers finger, key and wheel events between frames and turns them into one frame's input when
 * snapshot() runs. A finger event finds its record, changes it and then tells the observer.
 * apply() feeds an event object through the same methods, so the observer hears that one too. Only
 * snapshot() drops finger records, and it also resets the keys and scroll totals.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

// Skips lifted records, so an id that goes down again before its end was reported gets a second
// record.
TouchTracker::Finger* TouchTracker::find(int id) {
  for (auto& f : fingers_)
    if (f.id == id && !f.lifted) return &f;
  return nullptr;
}

void TouchTracker::tell(InputEvent::Kind kind, int finger, Vec2 at, double value) {
  if (!observer_) return;
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.at = at;
  e.value = value;
  observer_->seen(e);
}

void TouchTracker::down(int finger, Vec2 pos) {
  if (find(finger)) return; // a repeated down of a held finger is noise
  fingers_.push_back(Finger{finger, pos, pos});
  tell(InputEvent::Kind::Down, finger, pos);
}

void TouchTracker::move(int finger, Vec2 pos) {
  Finger* f = find(finger);
  if (!f || f->pos == pos) return;
  f->pos = pos;
  tell(InputEvent::Kind::Move, finger, pos);
}

void TouchTracker::up(int finger, Vec2 pos) {
  if (auto* f = find(finger)) {
    f->pos = pos;
    f->lifted = true;
    tell(InputEvent::Kind::Up, finger, pos);
  }
}

void TouchTracker::cancel(int finger) {
  if (auto* f = find(finger)) {
    f->lifted = true;
    f->cancelled = true;
    tell(InputEvent::Kind::Cancel, finger);
  }
}

void TouchTracker::keySpace() {
  space_ = true;
  tell(InputEvent::Kind::Space, 0);
}

void TouchTracker::keyBack() {
  back_ = true;
  tell(InputEvent::Kind::Back, 0);
}

void TouchTracker::wheel(float notches) {
  wheel_ += notches;
  tell(InputEvent::Kind::Wheel, 0, {}, notches);
}

void TouchTracker::keyPage(int step) {
  pages_ += step;
  tell(InputEvent::Kind::Page, 0, {}, step);
}

void TouchTracker::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
  case K::Down: down(e.finger, e.at); break;
  case K::Move: move(e.finger, e.at); break;
  case K::Up: up(e.finger, e.at); break;
  case K::Cancel: cancel(e.finger); break;
  case K::Space: keySpace(); break;
  case K::Back: keyBack(); break;
  case K::Wheel: wheel(static_cast<float>(e.value)); break;
  case K::Page: keyPage(e.value < 0 ? -1 : 1); break;
  default: break; // not the tracker's
  }
}

bool TouchTracker::anyDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.lifted; });
}

void TouchTracker::snapshot(InputState& out) {
  out.clear();
  out.setSpaceDown(space_);
  out.setBackDown(back_);
  out.setScroll(wheel_, pages_);
  space_ = back_ = false;
  wheel_ = 0;
  pages_ = 0;
  for (auto& f : fingers_) {
    TouchPhase phase;
    // Down at (5, 5) and moved to (8, 5) before this call gives just Began at (8, 5). The early
    // continue leaves `over` unset, so a finger already lifted keeps its record for the next call.
    if (f.fresh) {
      phase = TouchPhase::Began;
      f.fresh = false;
      f.lastReported = f.pos;
      out.addTouch({f.id, phase, f.pos});
      continue;
    }
    // Lifting wins over movement: last reported at (8, 5) and lifted at (9, 5) gives Ended at (9,
    // 5), without a Moved.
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
