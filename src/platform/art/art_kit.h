#pragma once
// Shared pieces of the painted art: the painting context and the looks
// several sprites use (bevelled tiles, glossy highlights, round badges).
#include "platform/art/paint.h"

namespace platform::art {

using paint::Rgba;
using paint::Vec2;

// One sprite being painted: half size of its rect in pixels, its margin,
// and the animation phase.
struct Ctx {
  paint::Bitmap& bm;
  paint::Placement at;
  float hw, hh, pad;
  int frame = 0;
  int frames = 1;

  float minHalf() const { return std::min(hw, hh); }
  paint::Bounds all() const { return {-hw - pad, -hh - pad, hw + pad, hh + pad}; }
  template <class Sdf, class Color>
  void fill(Sdf&& sdf, Color&& color, paint::Blend blend = paint::Blend::Over) {
    paint::fill(bm, at, all(), sdf, color, blend);
  }
  template <class Sdf> void solid(Sdf&& sdf, Rgba c, paint::Blend blend = paint::Blend::Over) {
    paint::fill(
        bm, at, all(), sdf, [c](Vec2, float) { return c; }, blend);
  }
  template <class Sdf>
  void glow(Sdf&& sdf, Rgba c, float soft, paint::Blend blend = paint::Blend::Over) {
    paint::glow(bm, at, all(), sdf, c, soft, blend);
  }
};

// A raised tile: body with a top-to-bottom gradient, a bevel lit from
// above, a dark rim. `shape` is the tile's outline.
template <class Shape>
void bevelled(Ctx& c, Shape&& shape, Rgba base, float bevel, float top = 0.28f,
              float bottom = 0.3f) {
  const float hh = c.hh;
  c.fill(shape, [&](Vec2 p, float d) {
    const float t = paint::clamp01((p.y + hh) / (2 * hh));
    Rgba col = paint::mix(paint::lighten(base, top), paint::darken(base, bottom), t);
    const float band = 1 - paint::clamp01(-d / bevel);
    if (band > 0) {
      const Vec2 n = paint::normalAt(shape, p);
      const float light = -n.y * 0.85f - n.x * 0.35f; // light from above, a bit left
      col = light > 0 ? paint::lighten(col, 0.55f * light * band)
                      : paint::darken(col, 0.45f * -light * band);
    }
    // A thin darker rim separates neighbours.
    const float rim = 1 - paint::clamp01(-d / 1.2f);
    return paint::darken(col, 0.35f * rim);
  });
}

// Glossy highlight over the upper part of a shape.
template <class Shape> void gloss(Ctx& c, Shape&& inner, float strength = 0.45f) {
  const float hh = c.hh;
  c.fill(inner, [&](Vec2 p, float) {
    const float t = paint::clamp01((p.y + hh) / (1.1f * hh));
    return Rgba{1, 1, 1, strength * (1 - t) * (1 - t)};
  });
}

// Fills the whole rect and a pixel past it, for backgrounds that reach
// every edge: colour(p, d) as in Ctx::fill.
template <class Color> void fillWhole(Ctx& c, Color&& color) {
  const float hw = c.hw, hh = c.hh;
  c.fill([hw, hh](Vec2 p) { return paint::roundBox(p, {0, 0}, {hw + 1, hh + 1}, 0); }, color);
}

// The colour of a top-to-bottom gradient at p, in a rect hh high (half).
template <std::size_t N> Rgba downGradient(const paint::Stop (&stops)[N], Vec2 p, float hh) {
  return paint::gradient(stops, paint::clamp01((p.y + hh) / (2 * hh)));
}

// A round badge (pickups, icon buttons): shadow, coloured ring and disc
// with gloss. Returns the radius left for the icon.
float badge(Ctx& c, Rgba color);

} // namespace platform::art
