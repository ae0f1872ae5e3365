/*
 * Clips rects, sizes an image's pixel store and premultiplies colours.
 */
#include "platform/compositor/image.h"

#include <algorithm>
#include <utility>

#include "platform/compositor/pixel_math.h"

namespace compositor {

Rect Rect::intersect(const Rect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
  // Rects that merely touch count as empty; the size is set to 0, not left negative.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Image::Image(int w, int h)
    : w_(std::max(w, 0)), h_(std::max(h, 0)),
      pixels_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0u) {}

Image::Image(int w, int h, std::vector<std::uint32_t>&& pixels)
    : w_(std::max(w, 0)), h_(std::max(h, 0)), pixels_(std::move(pixels)) {
  // Keeps at() and the views within the store whatever was passed: a short vector is filled up
  // with transparent pixels, a long one cut.
  pixels_.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0u);
}

std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return pixel(a, mul255(r, a), mul255(g, a), mul255(b, a));
}

} // namespace compositor
