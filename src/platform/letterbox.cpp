/*
 * Fits a centred play area of fixed aspect into the window, once in window units and once in
 * pixels, and maps points between those and a screen space whose y runs up from the area's bottom
 * edge.
 */
#include "platform/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The largest kAspectW:kAspectH rect inside w x h, centred.
IRect fit(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Cross products compare the two aspects without rounding, in 64 bits against overflow. With an
  // aspect of 9:16, say, 1000 x 1600 gives 16000 > 14400, so the width becomes 900 with bars of
  // 50.
  const long long wide = static_cast<long long>(w) * Letterbox::kAspectH;
  const long long tall = static_cast<long long>(h) * Letterbox::kAspectW;
  IRect r;
  if (wide > tall) { // bars left and right
    r.h = h;
    r.w =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(tall) / Letterbox::kAspectH)));
  } else { // bars above and below
    r.w = w;
    r.h =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(wide) / Letterbox::kAspectW)));
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

} // namespace

Letterbox::Letterbox(int windowW, int windowH, int pixelW, int pixelH)
    : area_(fit(windowW, windowH)), pixelArea_(fit(pixelW, pixelH)) {
  // fit() returns a height of at least 1, so this never divides by zero.
  pixelScale_ = static_cast<float>(pixelArea_.h) / static_cast<float>(area_.h);
}

engine::Vec2 Letterbox::windowToScreen(engine::Vec2 p) const {
  // A point on the bars moves to the nearest edge of the play area.
  const float x = std::clamp(p.x - static_cast<float>(area_.x), 0.0f, static_cast<float>(area_.w));
  const float y = std::clamp(p.y - static_cast<float>(area_.y), 0.0f, static_cast<float>(area_.h));
  return {x, static_cast<float>(area_.h) - y};
}

engine::Vec2 Letterbox::screenToWindow(engine::Vec2 s) const {
  return {s.x + static_cast<float>(area_.x), static_cast<float>(area_.y + area_.h) - s.y};
}

engine::Vec2 Letterbox::screenToPixel(engine::Vec2 s) const {
  return {static_cast<float>(pixelArea_.x) + s.x * pixelScale_,
          static_cast<float>(pixelArea_.y + pixelArea_.h) - s.y * pixelScale_};
}

} // namespace platform
