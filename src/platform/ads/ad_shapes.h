#pragma once
// The ad screens' shapes in the pieces their layout is written in, drawn by the compositor's
// anti-aliased shapes into whatever the overlay draws into (the window's picture, or an image it
// keeps).
#include <cstdint>

#include "engine/math.h"
#include "platform/compositor/draw.h"
#include "platform/compositor/shapes.h"

namespace platform {

// A straight (not premultiplied) colour with its opacity.
using Colour = compositor::Rgba;

class AdShapes {
public:
  void target(const compositor::Canvas& c) { canvas_ = c; }
  const compositor::Canvas& canvas() const { return canvas_; }

  void roundRect(const compositor::Area& r, float topRadius, float bottomRadius, Colour top,
                 Colour bottom) {
    compositor::roundRect(canvas_, canvas_.bounds(), r, topRadius, bottomRadius, top, bottom);
  }
  void roundRect(const compositor::Area& r, float radius, Colour top, Colour bottom) {
    roundRect(r, radius, radius, top, bottom);
  }
  void roundRect(const compositor::Area& r, float radius, Colour c) { roundRect(r, radius, c, c); }
  void disc(float cx, float cy, float radius, Colour c) {
    compositor::disc(canvas_, canvas_.bounds(), cx, cy, radius, c);
  }
  void stroke(engine::Vec2 a, engine::Vec2 b, float width, Colour c) {
    compositor::stroke(canvas_, canvas_.bounds(), a.x, a.y, b.x, b.y, width, c);
  }
  void gradientRect(const compositor::Area& r, Colour top, Colour bottom) {
    compositor::gradientRect(canvas_, canvas_.bounds(), r, top, bottom);
  }
  // Whole pixels in `c`, laid over what is there (its alpha blends).
  void fill(const compositor::Rect& r, Colour c) {
    compositor::fill(canvas_, canvas_.bounds(), r, compositor::premultiplied(c.r, c.g, c.b, c.a));
  }

private:
  compositor::Canvas canvas_{};
};

} // namespace platform
