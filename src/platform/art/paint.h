#pragma once
// A small vector painter for the game's art, drawn in code at start-up:
// shapes given as signed distance functions (negative inside, in pixels)
// are filled with anti-aliased edges and any colour function into a
// premultiplied RGBA bitmap. Painting happens in a shape's own local space
// (origin at the sprite's centre, x right, y down), so the same art can be
// painted turned.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace platform::paint {

using engine::Vec2;

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba hex(std::uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          a};
}
inline Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
inline Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
inline Rgba lighten(Rgba c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
inline Rgba darken(Rgba c, float t) { return mix(c, {0, 0, 0, c.a}, t); }

inline float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Colour stops along 0..1.
struct Stop {
  float at;
  Rgba color;
};
template <std::size_t N> Rgba gradient(const Stop (&stops)[N], float t) {
  if (t <= stops[0].at) return stops[0].color;
  for (std::size_t i = 1; i < N; ++i)
    if (t <= stops[i].at)
      return mix(stops[i - 1].color, stops[i].color,
                 (t - stops[i - 1].at) / std::max(stops[i].at - stops[i - 1].at, 1e-6f));
  return stops[N - 1].color;
}

// --- Distance functions (pixels) --------------------------------------------

inline float circle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }
// A box of half size `half` with corners rounded by r, centred on c.
inline float roundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  r = std::min({r, half.x, half.y});
  const Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  const Vec2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return length(o) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A stroke from a to b, `r` thick on each side (round ends).
inline float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f));
  return length(pa - ba * h) - r;
}
// A star of n points between radii r (tips) and ri (notches); the first
// tip straight up.
float star(Vec2 p, Vec2 c, float r, float ri, int n);
// A convex or concave polygon (points in order).
float polygon(Vec2 p, const Vec2* pts, int n);
// A heart filling roughly [-s, s] x [-s, s] around c.
float heart(Vec2 p, Vec2 c, float s);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
// Union that melts the shapes together over k pixels.
inline float smoothUnite(float a, float b, float k) {
  const float h = clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}

// --- Bitmap ------------------------------------------------------------------

enum class Blend { Over, Add };

class Bitmap {
public:
  Bitmap() = default;
  Bitmap(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Premultiplied 0..255 in the order r, g, b, a per pixel.
  const std::vector<std::array<std::uint8_t, 4>>& pixels() const { return px_; }
  std::array<std::uint8_t, 4> at(int x, int y) const { return px_[index(x, y)]; }
  void set(int x, int y, std::array<std::uint8_t, 4> premultiplied) {
    px_[index(x, y)] = premultiplied;
  }
  void put(int x, int y, Rgba c, float coverage, Blend blend);
  // Straight-alpha 0xAARRGGBB words (SDL's ARGB8888), `pitch` bytes a row.
  void toArgb(std::uint32_t* out, int pitchBytes) const;

private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  int w_ = 0, h_ = 0;
  std::vector<std::array<std::uint8_t, 4>> px_;
};

// `upright` turned by `degrees` (counter-clockwise on screen) about its
// centre into a w x h bitmap, sampled bilinearly: a spinning sprite's
// steps cost a resampling each instead of a painting.
Bitmap turned(const Bitmap& upright, float degrees, int w, int h);

// Where local shape space lies on the bitmap: its origin at `center`
// (bitmap pixels), turned by `degrees` (counter-clockwise on screen).
struct Placement {
  Vec2 center{};
  float degrees = 0;
};

// Local-space bounds a fill may touch (speeds up big bitmaps).
struct Bounds {
  float x0, y0, x1, y1;
};

// Paints the shape `sdf(local)` with `color(local, distance)`; edges are
// anti-aliased over one pixel.
template <class Sdf, class Color>
void fill(Bitmap& bm, const Placement& at, const Bounds& b, Sdf&& sdf, Color&& color,
          Blend blend = Blend::Over) {
  const float rad = at.degrees * engine::kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  // Screen y grows down, so a counter-clockwise turn on screen is
  // clockwise in these axes.
  auto toLocal = [&](float x, float y) {
    const float dx = x - at.center.x, dy = y - at.center.y;
    return Vec2{dx * c - dy * s, dx * s + dy * c};
  };
  auto toBitmap = [&](float lx, float ly) {
    return Vec2{at.center.x + lx * c + ly * s, at.center.y - lx * s + ly * c};
  };
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (Vec2 corner :
       {toBitmap(b.x0, b.y0), toBitmap(b.x1, b.y0), toBitmap(b.x0, b.y1), toBitmap(b.x1, b.y1)}) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  const int x1 = std::min(bm.width(), static_cast<int>(std::ceil(maxX)) + 1);
  const int y1 = std::min(bm.height(), static_cast<int>(std::ceil(maxY)) + 1);
  // Tiles whose centre lies well outside the shape are skipped whole (with
  // room to spare for shapes whose distance is only roughly right).
  constexpr int kTile = 8;
  constexpr float kSkip = kTile * 0.7071f * 1.5f + 1;
  for (int ty = y0; ty < y1; ty += kTile)
    for (int tx = x0; tx < x1; tx += kTile) {
      const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
      const Vec2 mid =
          toLocal(static_cast<float>(tx + ex) * 0.5f, static_cast<float>(ty + ey) * 0.5f);
      if (sdf(mid) > kSkip) continue;
      for (int y = ty; y < ey; ++y)
        for (int x = tx; x < ex; ++x) {
          const Vec2 p = toLocal(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          const float d = sdf(p);
          const float cover = clamp01(0.5f - d);
          if (cover <= 0) continue;
          bm.put(x, y, color(p, d), cover, blend);
        }
    }
}

// A soft shadow or glow: the shape's coverage blurred over `soft` pixels.
template <class Sdf>
void glow(Bitmap& bm, const Placement& at, const Bounds& b, Sdf&& sdf, Rgba color, float soft,
          Blend blend = Blend::Over) {
  fill(
      bm, at, {b.x0 - soft, b.y0 - soft, b.x1 + soft, b.y1 + soft},
      [&](Vec2 p) { return sdf(p) - soft; },
      [&](Vec2 p, float) {
        const float d = sdf(p);
        const float k = 1 - smoothstep(-soft * 0.3f, soft, d);
        return withAlpha(color, color.a * k * k);
      },
      blend);
}

// The direction a shape's edge faces at p (unit, outwards).
template <class Sdf> Vec2 normalAt(Sdf&& sdf, Vec2 p) {
  constexpr float e = 0.75f;
  const Vec2 n{sdf(Vec2{p.x + e, p.y}) - sdf(Vec2{p.x - e, p.y}),
               sdf(Vec2{p.x, p.y + e}) - sdf(Vec2{p.x, p.y - e})};
  return n.normalized();
}

} // namespace platform::paint
