#include "platform/window/pointer_input.h"

namespace platform {

int PointerInput::engineFinger(std::int64_t sdlFinger, bool create) {
  for (const Slot& s : fingers_)
    if (s.id != 0 && s.sdl == sdlFinger) return s.id;
  if (!create) return 0;
  for (Slot& s : fingers_)
    if (s.id == 0) {
      // Ids cycle through 1..999 (0 is the mouse), so a new touch never
      // takes the id of one whose end the game has yet to see.
      s = {sdlFinger, nextId_};
      nextId_ = nextId_ % 999 + 1;
      return s.id;
    }
  return 0; // more fingers than the engine tracks: ignored
}

void PointerInput::release(std::int64_t sdlFinger) {
  for (Slot& s : fingers_)
    if (s.id != 0 && s.sdl == sdlFinger) s = {};
}

void PointerInput::handle(const PointerEvent& e) {
  using K = PointerEvent::Kind;
  const bool mouse = e.kind == K::MouseDown || e.kind == K::MouseMove || e.kind == K::MouseUp;
  if (mouse && e.mouseWhich == kTouchMouseId) return; // a touch echoed as the mouse
  const engine::Vec2 p = box_.windowToScreen(e.window);
  switch (e.kind) {
  case K::MouseDown:
    if (!e.leftButton || mouseDown_) return;
    mouseDown_ = true;
    tracker_.down(kMouseFinger, p);
    return;
  case K::MouseMove:
    if (mouseDown_) tracker_.move(kMouseFinger, p);
    return;
  case K::MouseUp:
    if (!e.leftButton || !mouseDown_) return;
    mouseDown_ = false;
    tracker_.up(kMouseFinger, p);
    return;
  case K::FingerDown:
    if (int id = engineFinger(e.finger, true)) tracker_.down(id, p);
    return;
  case K::FingerMove:
    if (int id = engineFinger(e.finger, false)) tracker_.move(id, p);
    return;
  case K::FingerUp:
    if (int id = engineFinger(e.finger, false)) {
      tracker_.up(id, p);
      release(e.finger);
    }
    return;
  case K::FocusLost: cancelAll(); return;
  }
}

void PointerInput::cancelAll() {
  if (mouseDown_) tracker_.cancel(kMouseFinger);
  mouseDown_ = false;
  for (Slot& s : fingers_)
    if (s.id != 0) {
      tracker_.cancel(s.id);
      s = {};
    }
}

} // namespace platform
