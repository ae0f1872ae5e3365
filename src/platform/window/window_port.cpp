/*
 * Turns a driver's pointer and key calls into SDL events on the window's queue, mapping screen
 * positions to window points through the letterbox. The same letterbox serves fraction, so it has
 * to match the window's current layout. down_ carries the button's state from one call to the
 * next, so that motion between down and up reports it held.
 */
#include "platform/window/window_port.h"

#include <algorithm>
#include <cmath>

#include "platform/window/window_input.h"

namespace platform {

using Kind = engine::InputEvent::Kind;

WindowPort::WindowPort(engine::Runtime& rt, SDL_Window* window, WindowInput& input, Stepper& steps,
                       LocalAdNetwork* ads, Screenshot screenshot)
    : RunPort(rt, steps, ads, input.tracker()), window_(window),
      screenshot_(std::move(screenshot)) {}

void WindowPort::mouse(Uint32 type, engine::Vec2 at) {
  const engine::Vec2 w = box_.screenToWindow(at);
  SDL_Event e{};
  e.type = type;
  const Uint32 id = SDL_GetWindowID(window_);
  // SDL's button and motion events hold whole coordinates; rounding takes 10.6 to 11, where a bare
  // cast would give 10.
  const int x = static_cast<int>(std::lround(w.x)), y = static_cast<int>(std::lround(w.y));
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = id;
    // Device 0 is not kTouchMouseId, so the event is not taken for a touch's echo.
    e.motion.which = 0;
    e.motion.state = down_ ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.windowID = id;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// With a frame at x 100 and 400 wide, window x 300 gives 0.5. The floor of 1 avoids dividing by
// zero before the frame has a size.
engine::Vec2 WindowPort::fraction(engine::Vec2 at) const {
  const engine::Vec2 w = box_.screenToWindow(at);
  const IRect& f = box_.frame();
  return {(w.x - static_cast<float>(f.x)) / static_cast<float>(std::max(f.w, 1)),
          (w.y - static_cast<float>(f.y)) / static_cast<float>(std::max(f.h, 1))};
}

void WindowPort::down(engine::Vec2 at) {
  mouse(SDL_MOUSEBUTTONDOWN, at);
  down_ = true;
}

void WindowPort::move(engine::Vec2 at) { mouse(SDL_MOUSEMOTION, at); }

void WindowPort::up(engine::Vec2 at) {
  mouse(SDL_MOUSEBUTTONUP, at);
  down_ = false;
}

void WindowPort::key(Kind key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.state = SDL_PRESSED;
  // Every kind other than Space is sent as Escape.
  e.key.keysym.sym = key == Kind::Space ? SDLK_SPACE : SDLK_ESCAPE;
  e.key.keysym.scancode = key == Kind::Space ? SDL_SCANCODE_SPACE : SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&e);
}

bool WindowPort::screenshot(const std::string& path, std::string& error) {
  return screenshot_(path, error);
}

} // namespace platform
