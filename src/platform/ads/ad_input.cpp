#include "platform/ads/ad_input.h"

#include <algorithm>
#include <utility>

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

bool AdInput::holds(std::int64_t id) const {
  return std::find(fingers_.begin(), fingers_.begin() + fingerCount_, id) !=
         fingers_.begin() + fingerCount_;
}

bool AdInput::release(std::int64_t id) {
  auto end = fingers_.begin() + fingerCount_;
  auto it = std::find(fingers_.begin(), end, id);
  if (it == end) return false;
  *it = *(end - 1);
  --fingerCount_;
  return true;
}

bool AdInput::mouseDown(float x, float y) {
  if (!mouse_ && offer(x, y)) {
    mouse_ = true;
    return true;
  }
  return ads_.fullScreen();
}

bool AdInput::mouseUp() {
  if (std::exchange(mouse_, false)) return true;
  return ads_.fullScreen();
}

bool AdInput::fingerDown(std::int64_t id, float x, float y) {
  if (fingerCount_ < fingers_.size() && !holds(id) && offer(x, y)) {
    fingers_[fingerCount_++] = id;
    return true;
  }
  return ads_.fullScreen();
}

} // namespace platform
