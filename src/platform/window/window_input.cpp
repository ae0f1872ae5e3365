/*
 * Turns one SDL event into input for the tracker and tells the caller whether it was input. Mouse
 * and finger events become a PointerEvent for PointerInput, while keys and the wheel reach the
 * tracker directly and return early.
 */
#include "platform/window/window_input.h"

namespace platform {

bool WindowInput::handle(const SDL_Event& e) {
  using K = PointerEvent::Kind;
  PointerEvent p;
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    p.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
    p.mouseWhich = e.button.which;
    p.leftButton = e.button.button == SDL_BUTTON_LEFT;
    p.window = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    break;
  case SDL_MOUSEMOTION:
    p.kind = K::MouseMove;
    p.mouseWhich = e.motion.which;
    p.window = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
    break;
  case SDL_FINGERDOWN:
  case SDL_FINGERMOTION:
  case SDL_FINGERUP:
    p.kind = e.type == SDL_FINGERDOWN ? K::FingerDown
             : e.type == SDL_FINGERUP ? K::FingerUp
                                      : K::FingerMove;
    // Scaling uses the size last given to setWindowSize: in a 400 by 800 window a finger at (0.5,
    // 0.25) lands on (200, 200).
    p.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
    // Finger positions come as fractions of the window.
    p.window = {e.tfinger.x * static_cast<float>(windowW_),
                e.tfinger.y * static_cast<float>(windowH_)};
    break;
  case SDL_KEYDOWN:
    // A held key's repeats are refused, so one press counts once.
    if (e.key.repeat) return false;
    if (e.key.keysym.sym == SDLK_SPACE) {
      tracker_.keySpace();
      return true;
    }
    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
      tracker_.keyBack();
      return true;
    }
    if (e.key.keysym.sym == SDLK_PAGEUP || e.key.keysym.sym == SDLK_PAGEDOWN) {
      tracker_.keyPage(e.key.keysym.sym == SDLK_PAGEUP ? 1 : -1);
      return true;
    }
    return false;
  case SDL_MOUSEWHEEL: {
    // Natural-scrolling systems flip the wheel; the player's gesture counts.
    const float y = e.wheel.preciseY;
    tracker_.wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
    return true;
  }
  default: return false;
  }
  // Only the pointer cases break out to here. The event counts as input even if PointerInput drops
  // it.
  pointer_.handle(p);
  return true;
}

} // namespace platform
