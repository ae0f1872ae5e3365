/*
 * Routes each press to the ad network's views first and passes on only what they decline, as
 * PointerEvents for the tracker that poll snapshots. Touches are also narrowed to one id, held in
 * finger_ from its press to its lift or cancel; the mouse bypasses finger_.
 */
#include "platform/web/page_input.h"

#include <cstring>

namespace platform {

bool PageInput::adTouch(Phase phase, std::int64_t id, engine::Vec2 at) {
  if (!ads_) return false;
  switch (phase) {
  case Phase::Down: return ads_->fingerDown(id, at.x, at.y);
  case Phase::Move: return ads_->fingerMove(id);
  // A cancelled press on the network's views ends there all the same.
  case Phase::Up:
  case Phase::Cancel: return ads_->fingerUp(id);
  }
  return false;
}

bool PageInput::adMouse(Phase phase, bool leftButton, engine::Vec2 at) {
  if (!ads_) return false;
  // Moves carry no button of their own, so they are offered before the button test.
  if (phase == Phase::Move) return ads_->mouseMove();
  if (!leftButton) return false;
  return phase == Phase::Down ? ads_->mouseDown(at.x, at.y) : ads_->mouseUp();
}

bool PageInput::touch(Phase phase, std::int64_t id, engine::Vec2 at) {
  using K = PointerEvent::Kind;
  if (adTouch(phase, id, at)) return false;
  if (phase == Phase::Down) {
    if (finger_) return false;
    finger_ = id;
  } else if (finger_ != id) {
    // An empty finger_ equals no id, so a move or lift without an accepted press ends here too.
    return false;
  }
  PointerEvent e;
  e.finger = id;
  e.window = at;
  switch (phase) {
  case Phase::Down: e.kind = K::FingerDown; break;
  case Phase::Move: e.kind = K::FingerMove; break;
  case Phase::Up: e.kind = K::FingerUp; break;
  case Phase::Cancel:
    // A touch the browser took over (a scroll, a system gesture) never
    // lifts on a button: it is cancelled, as focus loss cancels.
    pointer_.cancelAll();
    finger_.reset();
    return true;
  }
  pointer_.handle(e);
  // A second touch already down is not promoted: if 7 lifts while 8 is held, 8's moves stay
  // ignored until it presses anew.
  if (phase == Phase::Up) finger_.reset();
  return true;
}

void PageInput::mouse(Phase phase, bool leftButton, engine::Vec2 at) {
  using K = PointerEvent::Kind;
  if (adMouse(phase, leftButton, at)) return;
  PointerEvent e;
  e.kind = phase == Phase::Down ? K::MouseDown : phase == Phase::Up ? K::MouseUp : K::MouseMove;
  e.leftButton = leftButton;
  e.window = at;
  pointer_.handle(e);
}

bool PageInput::key(const char* code) {
  if (std::strcmp(code, "Space") == 0) {
    tracker_.keySpace();
    return true;
  }
  if (std::strcmp(code, "Escape") == 0 || std::strcmp(code, "BrowserBack") == 0) {
    tracker_.keyBack();
    return true;
  }
  if (std::strcmp(code, "PageUp") == 0 || std::strcmp(code, "PageDown") == 0) {
    // Index 4 is the letter after "Page": U gives 1, D gives -1.
    tracker_.keyPage(code[4] == 'U' ? 1 : -1);
    return true;
  }
  return false;
}

void PageInput::cancelAll() {
  pointer_.cancelAll();
  // A touch still held now counts as unknown, so its later moves and lift are dropped.
  finger_.reset();
}

} // namespace platform
