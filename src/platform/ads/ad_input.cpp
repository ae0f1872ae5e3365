/*
 * Splits SDL pointer events between the ad network and the game by remembering which presses the
 * network took. take() sends a fresh press through offer(), which scales it to the play area; a
 * taken press stays in mouse_ or fingers_ until its release, so its moves and release follow it.
 */
#include "platform/ads/ad_input.h"

#include <algorithm>

namespace platform {

void AdInput::setLayout(const Letterbox& box, int windowW, int windowH) {
  box_ = box;
  windowW_ = windowW;
  windowH_ = windowH;
}

bool AdInput::offer(float x, float y) {
  // Not pulled onto the play area's edge as the game's input is: a press
  // in the bars below the play area is no press on the banner.
  const IRect& a = box_.area();
  // In an area 400 wide starting at x 100, a press at 300 gives 0.5; the floor of 1 keeps an empty
  // area from dividing by zero.
  return ads_.press((x - static_cast<float>(a.x)) / static_cast<float>(std::max(a.w, 1)),
                    (y - static_cast<float>(a.y)) / static_cast<float>(std::max(a.h, 1)));
}

bool AdInput::holds(SDL_FingerID id) const {
  return std::find(fingers_.begin(), fingers_.begin() + fingerCount_, id) !=
         fingers_.begin() + fingerCount_;
}

bool AdInput::release(SDL_FingerID id) {
  auto end = fingers_.begin() + fingerCount_;
  auto it = std::find(fingers_.begin(), end, id);
  if (it == end) return false;
  *it = *(end - 1);
  // The last held id has filled the gap, so the first fingerCount_ entries stay packed, in no set
  // order.
  --fingerCount_;
  return true;
}

bool AdInput::take(const SDL_Event& e) {
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN:
    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouse_ &&
        offer(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) {
      mouse_ = true;
      return true;
    }
    return ads_.fullScreen();
  case SDL_MOUSEMOTION: return (mouse_ && e.motion.which != SDL_TOUCH_MOUSEID) || ads_.fullScreen();
  case SDL_MOUSEBUTTONUP:
    if (mouse_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
      mouse_ = false;
      return true;
    }
    return ads_.fullScreen();
  case SDL_FINGERDOWN:
    // Room is checked before offering, so a press the network takes has a slot to be remembered
    // in.
    if (fingerCount_ < fingers_.size() && !holds(e.tfinger.fingerId) &&
        offer(e.tfinger.x * static_cast<float>(windowW_),
              e.tfinger.y * static_cast<float>(windowH_))) {
      fingers_[fingerCount_++] = e.tfinger.fingerId;
      return true;
    }
    return ads_.fullScreen();
  case SDL_FINGERMOTION: return holds(e.tfinger.fingerId) || ads_.fullScreen();
  case SDL_FINGERUP: return release(e.tfinger.fingerId) || ads_.fullScreen();
  default: return false;
  }
}

} // namespace platform
