// The window's SDL events offered to the ad network's input.
#include <SDL.h>

#include "platform/ads/ad_input.h"

namespace platform {

bool AdInput::take(const SDL_Event& e) {
  // SDL gives a finger's place as fractions of the window, so x = 0.5 in a window 400 points wide
  // becomes 200.
  const auto w = static_cast<float>(windowW_), h = static_cast<float>(windowH_);
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN:
    // A mouse event made from a touch, or from another button, never starts or ends a press here;
    // it is the network's only while a full-screen view is up.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
      return ads_.fullScreen();
    return mouseDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  case SDL_MOUSEMOTION:
    return e.motion.which == SDL_TOUCH_MOUSEID ? ads_.fullScreen() : mouseMove();
  case SDL_MOUSEBUTTONUP:
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
      return ads_.fullScreen();
    return mouseUp();
  case SDL_FINGERDOWN: return fingerDown(e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
  case SDL_FINGERMOTION: return fingerMove(e.tfinger.fingerId);
  case SDL_FINGERUP: return fingerUp(e.tfinger.fingerId);
  default: return false;
  }
}

} // namespace platform
