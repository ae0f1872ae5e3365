// The level map's and the start screen's art: the level badges, the road
// between them, the sky and what floats in it, and the logo.
#include <cmath>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {
namespace {

using namespace paint;

// A small padlock, centred on `at`, `s` tall.
float padlock(Vec2 p, Vec2 at, float s) {
  const float body = roundBox(p, {at.x, at.y + s * 0.18f}, {s * 0.42f, s * 0.32f}, s * 0.08f);
  const Vec2 top{at.x, at.y - s * 0.1f};
  const Vec2 q = p - top;
  const float t = s * 0.07f, w = s * 0.26f;
  // The shackle: a half ring over two short legs.
  const float arc = q.y <= 0 ? std::fabs(length(q) - w) - t : 1e3f;
  const float legs = std::min(segment(p, top + Vec2{-w, 0}, top + Vec2{-w, s * 0.15f}, t),
                              segment(p, top + Vec2{w, 0}, top + Vec2{w, s * 0.15f}, t));
  return unite(body, unite(arc, legs));
}

// Distance to a cubic curve from a to d (control points b, c), sampled as a
// polyline; `along` receives the arc length at the nearest point.
float cubicDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c, Vec2 d, float& along) {
  constexpr int kSteps = 24;
  auto at = [&](float t) {
    const float u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
  };
  float best = 1e9f, s = 0;
  Vec2 prev = a;
  for (int i = 1; i <= kSteps; ++i) {
    const Vec2 next = at(static_cast<float>(i) / kSteps);
    const Vec2 pa = p - prev, ba = next - prev;
    const float len = length(ba);
    const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f));
    const float dist = length(pa - ba * h);
    if (dist < best) {
      best = dist;
      along = s + len * h;
    }
    s += len;
    prev = next;
  }
  return best;
}

} // namespace

void paintLevelBadge(Ctx& c, std::string_view name) {
  const bool locked = name == "map/level_locked", current = name == "map/level_current";
  const float r = c.minHalf() * 0.96f;
  auto disc = [&](Vec2 p) { return circle(p, {0, 0}, r); };
  if (current) {
    // A warm halo: the level to play next calls for the finger.
    c.glow(disc, hex(0xffc640, 0.75f), c.pad * 0.95f, Blend::Add);
  }
  c.glow(
      [&](Vec2 p) {
        return circle(p, {0, r * 0.1f}, r);
      },
      Rgba{0, 0, 0, 0.45f}, std::max(c.pad * 0.5f, r * 0.12f));
  const Rgba base = locked ? hex(0x4c5478) : current ? hex(0xff9a1f) : hex(0x4f6df5);
  // A white rim, the coloured face inside.
  c.fill(disc, [&](Vec2 p, float d) {
    const float t = clamp01((p.y + r) / (2 * r));
    const float rim = std::max(2.0f, r * 0.1f);
    if (-d < rim)
      return locked ? mix(hex(0xaab0c8), hex(0x6c7390), t) : mix(hex(0xffffff), hex(0xc9cfe8), t);
    return mix(lighten(base, 0.35f), darken(base, 0.35f), t);
  });
  const float inner = r * 0.86f;
  gloss(
      c,
      [&](Vec2 p) {
        return intersect(circle(p, {0, 0}, inner * 0.94f), p.y + r * 0.12f);
      },
      locked ? 0.15f : 0.35f);
  if (locked)
    c.solid([&](Vec2 p) { return padlock(p, {0, r * 0.52f}, r * 0.42f); }, hex(0xd6dbef, 0.9f));
}

void paintRoad(Ctx& c, std::string_view name) {
  // A band from the middle of the bottom edge's one end to the top edge's
  // other, leaving and arriving upright: consecutive segments join smoothly
  // under the buttons. Its width is a share of the segment's height (the
  // rise between two levels), the same for every segment.
  const bool right = name == "map/road_r";
  const float hw = c.hw, hh = c.hh;
  const float width = 2 * hh * 0.2f;
  const float x0 = std::max(0.0f, hw - width * 0.65f) * (right ? -1.0f : 1.0f);
  const Vec2 a{x0, hh}, d{-x0, -hh};
  const Vec2 b{a.x, 0}, e{d.x, 0};
  float along = 0;
  auto band = [&](Vec2 p) { return cubicDistance(p, a, b, e, d, along) - width / 2; };
  c.fill(band, [&](Vec2, float dist) {
    // A dark edge, a soft violet body and dashes of light down its middle.
    const float edge = std::max(1.5f, width * 0.12f);
    if (-dist < edge) return hex(0x1b1745, 0.85f);
    const float centre = width / 2 + dist; // distance from the middle line
    const float dash = std::fmod(along, width * 0.9f) < width * 0.45f ? 1.0f : 0.0f;
    if (centre < width * 0.09f && dash > 0) return hex(0xfff4c8, 0.95f);
    return mix(hex(0x8f7ff0, 0.9f), hex(0x6351c8, 0.9f), clamp01(centre / (width / 2)));
  });
}

void paintSky(Ctx& c, std::string_view) {
  // Night above the road: deep violet with a few soft lights and stars.
  const float hw = c.hw, hh = c.hh;
  const Stop stops[3] = {{0, hex(0x14123a)}, {0.5f, hex(0x231f63)}, {1, hex(0x2d2a7a)}};
  fillWhole(c, [&](Vec2 p, float) {
    Rgba col = downGradient(stops, p, hh);
    const float glow = std::exp(-((p.x + hw * 0.4f) * (p.x + hw * 0.4f)) / (hw * hw * 0.5f) -
                                ((p.y - hh * 0.3f) * (p.y - hh * 0.3f)) / (hh * hh * 0.2f));
    col = mix(col, hex(0x5a48c8), 0.18f * glow);
    return darken(col, 0.25f * (p.x * p.x) / (hw * hw));
  });
  // Stars on a fixed scatter (the same sky every time).
  std::uint32_t seed = 0x9E3779B9u;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const float unit = c.minHalf() / 540;
  for (int i = 0; i < 70; ++i) {
    const Vec2 at{(next() * 2 - 1) * hw, (next() * 2 - 1) * hh};
    const float r = (1.5f + 3.5f * next() * next()) * unit * 2;
    c.fill([&](Vec2 p) { return circle(p, at, r * 2.5f); },
           [&](Vec2 p, float) {
             const float k = 1 - clamp01(length(p - at) / (r * 2.5f));
             return Rgba{1, 0.97f, 0.9f, 0.85f * k * k};
           },
           Blend::Add);
  }
}

void paintProp(Ctx& c, std::string_view name) {
  const float hw = c.hw, hh = c.hh, m = c.minHalf();
  if (name == "map/cloud") {
    auto shape = [&](Vec2 p) {
      float d = circle(p, {-hw * 0.45f, hh * 0.15f}, hh * 0.5f);
      d = smoothUnite(d, circle(p, {0, -hh * 0.15f}, hh * 0.7f), hh * 0.2f);
      d = smoothUnite(d, circle(p, {hw * 0.5f, hh * 0.2f}, hh * 0.45f), hh * 0.2f);
      return smoothUnite(d, roundBox(p, {0, hh * 0.4f}, {hw * 0.85f, hh * 0.3f}, hh * 0.3f),
                         hh * 0.2f);
    };
    c.fill(shape, [&](Vec2 p, float) {
      return mix(hex(0x8c86d8, 0.55f), hex(0x4a4496, 0.45f), clamp01((p.y + hh) / (2 * hh)));
    });
    return;
  }
  if (name == "map/sparkles") {
    const Vec2 spots[4] = {{-0.5f, -0.4f}, {0.45f, -0.1f}, {-0.1f, 0.5f}, {0.55f, 0.6f}};
    const float sizes[4] = {0.35f, 0.22f, 0.28f, 0.15f};
    for (int i = 0; i < 4; ++i) {
      const Vec2 at{spots[i].x * hw, spots[i].y * hh};
      const float s = sizes[i] * m;
      c.fill([&](Vec2 p) { return circle(p, at, s); },
             [&](Vec2 p, float) {
               const Vec2 q{std::fabs(p.x - at.x) / s, std::fabs(p.y - at.y) / s};
               const float rays =
                   std::max(0.0f, 1 - (q.x * 7 + q.y)) + std::max(0.0f, 1 - (q.y * 7 + q.x));
               const float core = std::max(0.0f, 1 - length(p - at) / (s * 0.35f));
               return Rgba{1, 0.95f, 0.75f, clamp01(rays * 0.8f + core)};
             },
             Blend::Add);
    }
    return;
  }
  // Planets: a shaded ball, the ringed one with its ring across.
  const bool ringed = name == "map/ringed";
  const float r = ringed ? m * 0.62f : m * 0.95f;
  const Rgba base = ringed ? hex(0xe0875a) : hex(0x3fb6a8);
  auto ball = [&](Vec2 p) { return circle(p, {0, 0}, r); };
  c.glow(ball, withAlpha(base, 0.35f), r * 0.25f, Blend::Add);
  c.fill(ball, [&](Vec2 p, float) {
    const Vec2 light{-r * 0.4f, -r * 0.45f};
    const float k = clamp01(length(p - light) / (r * 1.6f));
    Rgba col = mix(lighten(base, 0.35f), darken(base, 0.6f), k);
    // Soft bands across the face.
    const float band = 0.5f + 0.5f * std::sin((p.y / r) * 6.0f + p.x / r);
    return mix(col, darken(col, 0.2f), 0.25f * band);
  });
  if (ringed) {
    auto ring = [&](Vec2 p) {
      const Vec2 q{p.x / (hw * 0.98f), p.y / (hh * 0.3f)};
      const float e = (length(q) - 0.85f) * hh * 0.3f;
      // The part behind the planet is hidden by it.
      const bool behind = p.y < 0 && length(p) < r;
      return behind ? 1e3f : std::fabs(e) - hh * 0.045f;
    };
    c.solid(ring, hex(0xf4d8a0, 0.9f));
  }
}

void paintLogo(Ctx& c, std::string_view) {
  // The game's emblem: a glowing ball breaking through a small wall of
  // bricks, in a ring.
  const float r = c.minHalf() * 0.95f;
  c.glow([&](Vec2 p) { return circle(p, {0, 0}, r); }, hex(0x6a5cff, 0.5f), r * 0.12f, Blend::Add);
  c.fill(
      [&](Vec2 p) {
        return circle(p, {0, 0}, r);
      },
      [&](Vec2 p, float d) {
        const float t = clamp01((p.y + r) / (2 * r));
        if (-d < r * 0.07f) return mix(hex(0xffe08a), hex(0xd08a10), t);
        return mix(hex(0x2f3590), hex(0x121540), t);
      });
  const Rgba colours[3] = {hex(0xf0443c), hex(0xffc928), hex(0x33c25a)};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      if (row == 2 && (col == 1 || col == 2)) continue; // the ball's way through
      const Vec2 at{(static_cast<float>(col) - 1.5f) * r * 0.36f,
                    -r * 0.42f + static_cast<float>(row) * r * 0.2f};
      Ctx tile{c.bm, c.at, r * 0.16f, r * 0.08f, 0, 0, 1};
      tile.at.center = tile.at.center + at;
      bevelled(
          tile,
          [&](Vec2 p) {
            return roundBox(p, {0, 0}, {r * 0.16f, r * 0.08f}, r * 0.03f);
          },
          colours[row], std::max(1.5f, r * 0.03f));
    }
  const Vec2 ball{0, r * 0.22f};
  c.glow([&](Vec2 p) { return circle(p, ball, r * 0.13f); }, hex(0x9fe8ff, 0.9f), r * 0.18f,
         Blend::Add);
  c.fill([&](Vec2 p) { return circle(p, ball, r * 0.13f); },
         [&](Vec2 p, float) {
           return mix(hex(0xffffff), hex(0x9fd8ff),
                      clamp01(length(p - ball - Vec2{-r * 0.04f, -r * 0.04f}) / (r * 0.14f)));
         });
  // Its paddle below.
  c.solid(
      [&](Vec2 p) {
        return roundBox(p, {0, r * 0.58f}, {r * 0.34f, r * 0.065f}, r * 0.065f);
      },
      hex(0xdfe6ff));
}

} // namespace platform::art
