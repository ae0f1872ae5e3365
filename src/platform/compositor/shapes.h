#pragma once
// Flat shapes with anti-aliased edges, for drawn screens: rounded rects and
// discs shaded from a top colour to a bottom one, gradient rects, and
// straight strokes. Each pixel row is cut into runs: the inside of a shape
// is one fill of the row's colour (the SIMD kernels), its edge pixels take
// the colour by how much of them the outline covers. Drawn inside `clip`
// (and the canvas) only; nothing is allocated.
#include <cstdint>

#include "platform/compositor/image.h"
#include "platform/compositor/rows.h"

namespace compositor {

// A straight-alpha colour.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A rect with corners rounded by `topRadius` above and `bottomRadius`
// below, shaded from `top` at its top edge to `bottom` at its bottom.
void roundRect(const Canvas& dst, const Rect& clip, const Area& r, float topRadius,
               float bottomRadius, Rgba top, Rgba bottom, Path path = Path::Simd);
inline void disc(const Canvas& dst, const Rect& clip, float cx, float cy, float radius, Rgba c,
                 Path path = Path::Simd) {
  roundRect(dst, clip, {cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, radius, c, c,
            path);
}
// A straight bar from (ax, ay) to (bx, by), `width` across, with square
// ends; its edge fades over a pixel centred on the outline.
void stroke(const Canvas& dst, const Rect& clip, float ax, float ay, float bx, float by,
            float width, Rgba c, Path path = Path::Simd);
// Whole pixel rows (rounded to the nearest edges) shaded from `top` to
// `bottom`: backdrops and strips.
void gradientRect(const Canvas& dst, const Rect& clip, const Area& r, Rgba top, Rgba bottom,
                  Path path = Path::Simd);

} // namespace compositor
