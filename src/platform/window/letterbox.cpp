#include "platform/window/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The largest kAspectW:kAspectH rect inside w x h, centred.
IRect fit(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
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

// The strip of `share` of the frame's height at its bottom (its top row
// rounded down, so that it covers at least that share), and the largest
// 9:16 rect above it, on its top edge and centred across the frame.
struct Reserved {
  IRect strip, area;
};
Reserved reserve(const IRect& frame, float share) {
  const int top =
      frame.y + static_cast<int>(std::floor(static_cast<double>(frame.h) * (1 - share)));
  Reserved r;
  r.strip = {frame.x, top, frame.w, frame.y + frame.h - top};
  r.area = fit(frame.w, std::max(top, 1));
  r.area.x += frame.x;
  r.area.y = std::max(top, 1) - r.area.h;
  return r;
}

} // namespace

Letterbox::Letterbox(int windowW, int windowH, int pixelW, int pixelH, float bottomStrip, bool fill)
    : windowW_(windowW), windowH_(windowH), pixelW_(pixelW), pixelH_(pixelH),
      frame_(fit(windowW, windowH)), area_(frame_), pixelArea_(fit(pixelW, pixelH)),
      fill_(fill && windowH >= windowW) {
  if (fill_) {
    frame_ = area_ = {0, 0, std::max(windowW, 1), std::max(windowH, 1)};
    pixelArea_ = {0, 0, std::max(pixelW, 1), std::max(pixelH, 1)};
  }
  if (bottomStrip > 0) {
    const Reserved points = reserve(frame_, bottomStrip);
    const Reserved pixels = reserve(pixelArea_, bottomStrip);
    strip_ = points.strip;
    area_ = points.area;
    pixelStrip_ = pixels.strip;
    pixelArea_ = pixels.area;
  }
  pixelScale_ = static_cast<float>(pixelArea_.h) / static_cast<float>(area_.h);
}

Letterbox Letterbox::frameOnly() const { return {windowW_, windowH_, pixelW_, pixelH_, 0, fill_}; }

engine::Vec2 Letterbox::windowToScreen(engine::Vec2 p) const {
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
