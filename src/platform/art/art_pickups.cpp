// Falling pickups with their icons, the brick explosion and the tutorial
// hand.
#include <cmath>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {
namespace {

using namespace paint;

// The shadow goes down first, then the shaded body, then the small highlight, because each call
// paints over the one before.
void starIcon(Ctx& c, float r, Rgba body, Rgba edge) {
  auto shape = [&](Vec2 p) { return starShape(p, {0, r * 0.06f}, r); };
  c.glow(shape, Rgba{0, 0, 0, 0.35f}, r * 0.12f);
  c.fill(shape, [&](Vec2 p, float d) {
    const float t = clamp01((p.y + r) / (2 * r));
    Rgba col = mix(lighten(body, 0.45f), darken(body, 0.15f), t);
    // d is negative inside, so the mix is all edge colour on the outline and all body colour once
    // the depth reaches the rim width. With r = 20 the rim fades over 2 pixels; with r = 10 the
    // floor of 1.2 takes over, so small icons keep an outline.
    return mix(col, edge, 1 - clamp01(-d / std::max(1.2f, r * 0.1f)));
  });
  c.solid(
      [&](Vec2 p) {
        return circle(p, {-r * 0.2f, -r * 0.28f}, r * 0.12f);
      },
      Rgba{1, 1, 1, 0.8f});
}

// A four-pointed star with hollow sides. The square roots pull the outline in between the axes: it
// reaches about 1.23 s along an axis but only about 0.31 s in x and y on the diagonal.
void sparkle(Ctx& c, Vec2 at, float s) {
  c.solid(
      [&](Vec2 p) {
        const Vec2 q{std::fabs(p.x - at.x), std::fabs(p.y - at.y)};
        // Multiplying by sqrt(s) turns the sum of roots back into a length, so the shape keeps its
        // proportions at any s. Only the sign and the zero line are exact; the value is not a true
        // distance.
        return (std::sqrt(q.x) + std::sqrt(q.y)) * std::sqrt(s) * 0.9f - s;
      },
      Rgba{1, 1, 1, 0.95f});
}

void wideArrows(Ctx& c, float r) {
  // A small paddle between two arrows pointing out: it grows wider.
  const Rgba white{1, 1, 1, 1};
  const float t = std::max(1.2f, r * 0.11f);
  c.glow(
      [&](Vec2 p) {
        return roundBox(p, {0, r * 0.05f}, {r * 0.42f, r * 0.17f}, r * 0.17f);
      },
      Rgba{0, 0, 0, 0.3f}, r * 0.1f);
  c.fill(
      [&](Vec2 p) {
        return roundBox(p, {0, 0}, {r * 0.4f, r * 0.16f}, r * 0.16f);
      },
      [&](Vec2 p, float) {
        return mix(white, hex(0xbfe6ff), clamp01((p.y + r * 0.16f) / (r * 0.32f)));
      });
  for (float s : {-1.0f, 1.0f}) {
    // s is the side, -1 or 1, and mirrors the arrow in x. The base stands at 0.6 r and the paddle
    // ends at 0.4 r, which leaves a gap of 0.2 r between them.
    const Vec2 tri[3] = {{s * r * 0.95f, 0}, {s * r * 0.6f, -r * 0.32f}, {s * r * 0.6f, r * 0.32f}};
    c.solid([&](Vec2 p) { return polygon(p, tri, 3) - t * 0.3f; }, white);
  }
}

} // namespace

// Subtracting from a distance pushes the outline outwards, here by 4% of r, which also softens the
// points.
float starShape(Vec2 p, Vec2 at, float r) { return star(p, at, r, r * 0.47f, 5) - r * 0.04f; }

float flameShape(Vec2 p, Vec2 at, float s) {
  // A drop pointing up: a round base melted into a point.
  const Vec2 q{(p.x - at.x) / s, (p.y - at.y) / s};
  const Vec2 tip[3] = {{-0.5f, 0.25f}, {0.5f, 0.25f}, {0.08f, -1.0f}};
  return smoothUnite(circle(q, {0, 0.35f}, 0.55f), polygon(q, tip, 3), 0.25f) * s;
}

void paintPlusFive(Ctx& c, Vec2 at, float s, Rgba color) {
  const float t = s * 0.13f;
  auto glyphs = [&](Vec2 p) {
    const Vec2 q = p - at;
    float d = segment(q, {-s * 0.95f, 0}, {-s * 0.35f, 0}, t);
    d = unite(d, segment(q, {-s * 0.65f, -s * 0.3f}, {-s * 0.65f, s * 0.3f}, t));
    // The five is one pen stroke through nine points, from the right end of its top bar round to
    // the lower left. The loop joins neighbours, so it stops one short of the last point.
    const Vec2 five[] = {{s * 0.85f, -s * 0.55f}, {s * 0.25f, -s * 0.55f}, {s * 0.18f, -s * 0.05f},
                         {s * 0.55f, -s * 0.1f},  {s * 0.82f, s * 0.08f},  {s * 0.84f, s * 0.33f},
                         {s * 0.62f, s * 0.55f},  {s * 0.35f, s * 0.58f},  {s * 0.12f, s * 0.45f}};
    for (std::size_t i = 0; i + 1 < std::size(five); ++i)
      d = unite(d, segment(q, five[i], five[i + 1], t));
    return d;
  };
  c.glow(glyphs, Rgba{0, 0, 0, 0.45f}, t * 0.9f);
  c.solid(glyphs, color);
}

// The badge comes first because the icon is laid over it, and the radius it returns sets the size
// of everything on top. A name that matches none of the four flags gets the green disc and the
// wide arrows.
void paintPickup(Ctx& c, std::string_view name) {
  const bool star = name == "pickup/star", super = name == "pickup/superstar";
  const bool live = name == "pickup/live", fire = name == "pickup/fireball";
  const Rgba disc = star    ? hex(0x2d6ee8)
                    : super ? hex(0xa23be8)
                    : live  ? hex(0x20b3a6)
                    : fire  ? hex(0xd0322b)
                            : hex(0x2fb85a);
  const float r = badge(c, disc);
  if (star) {
    starIcon(c, r * 0.82f, hex(0xffd23f), hex(0xa86b00));
  } else if (super) {
    c.glow(
        [&](Vec2 p) {
          return starShape(p, {0, 0}, r * 0.8f);
        },
        Rgba{1, 0.9f, 0.5f, 0.7f}, r * 0.3f, Blend::Add);
    starIcon(c, r * 0.86f, hex(0xfff08a), hex(0xc27c00));
    starIcon(c, r * 0.38f, hex(0xffffff), hex(0xffc640));
    sparkle(c, {r * 0.72f, -r * 0.7f}, r * 0.22f);
    sparkle(c, {-r * 0.75f, r * 0.55f}, r * 0.16f);
  } else if (live) {
    auto h = [&](Vec2 p) { return heart(p, {0, r * 0.02f}, r * 0.74f); };
    c.glow(h, Rgba{0, 0, 0, 0.35f}, r * 0.1f);
    c.fill(h, [&](Vec2 p, float d) {
      Rgba col = mix(hex(0xff7a8c), hex(0xd0142f), clamp01((p.y + r * 0.7f) / (1.5f * r)));
      return mix(col, hex(0x7a0a1a), 1 - clamp01(-d / std::max(1.2f, r * 0.08f)));
    });
    paintPlusFive(c, {0, -r * 0.02f}, r * 0.42f, Rgba{1, 1, 1, 1});
  } else if (fire) {
    auto outer = [&](Vec2 p) { return flameShape(p, {0, r * 0.05f}, r * 0.72f); };
    c.glow(outer, Rgba{1, 0.7f, 0.2f, 0.6f}, r * 0.25f, Blend::Add);
    c.fill(outer, [&](Vec2 p, float) {
      return mix(hex(0xffe14d), hex(0xff5a14), clamp01((p.y + r * 0.6f) / (1.3f * r)));
    });
    c.fill(
        [&](Vec2 p) {
          return flameShape(p, {0, r * 0.3f}, r * 0.36f);
        },
        [&](Vec2, float) { return hex(0xfff7d1); });
  } else {
    wideArrows(c, r * 0.92f);
  }
}

void paintExplosion(Ctx& c, std::string_view) {
  // A flash, a ring running out and shards flying, all fading: one frame
  // per step of the effect.
  const float s = c.minHalf() + c.pad * 0.9f;
  // Runs from 0 on the first frame to 1 on the last, where fade is 0 and everything is
  // transparent: with 8 frames, frame 7 gives 7 / 7. The max avoids dividing by zero for a single
  // frame, which then shows the full flash.
  const float t = static_cast<float>(c.frame) / static_cast<float>(std::max(c.frames - 1, 1));
  const float fade = 1 - t;
  c.glow(
      [&](Vec2 p) {
        return circle(p, {0, 0}, s * (0.15f + 0.2f * t));
      },
      Rgba{1.0f, 0.85f, 0.5f, 0.9f * fade * fade}, s * 0.4f, Blend::Add);
  const float ring = s * (0.25f + 0.7f * t);
  c.solid(
      [&](Vec2 p) {
        // The absolute value turns the disc into a line on its circumference, and the amount
        // subtracted is half the line's thickness. With s = 40 that half falls from 4.1 to 0.5
        // while the radius grows from 10 to 38.
        return std::fabs(circle(p, {0, 0}, ring)) - s * 0.09f * fade - 0.5f;
      },
      Rgba{1.0f, 0.75f, 0.35f, 0.85f * fade}, Blend::Add);
  for (int i = 0; i < 9; ++i) {
    // 0.698 radians is about 40 degrees, so nine shards go once round the circle.
    const float a = static_cast<float>(i) * 0.698f + 0.3f;
    // The root makes shards start fast and slow down: a quarter of the way through, they have
    // covered half their extra distance. i % 3 staggers them by factors of 0.8, 1.0 and 1.2, so
    // they don't form a second ring.
    const float dist =
        s * (0.2f + 0.75f * std::sqrt(t)) * (0.8f + 0.2f * static_cast<float>(i % 3));
    const Vec2 at{std::cos(a) * dist, std::sin(a) * dist};
    const float size = s * 0.09f * (1 - 0.6f * t);
    c.solid(
        [&](Vec2 p) {
          return roundBox(p, at, {size, size * 0.6f}, size * 0.3f);
        },
        Rgba{1.0f, 0.95f - 0.3f * t, 0.7f - 0.5f * t, fade});
  }
}

void paintFinger(Ctx& c, std::string_view) {
  // A pointing hand, index finger up, with a tap ring round the fingertip.
  const float s = c.minHalf();
  // Painted before the hand, so the finger covers the part of the ring that lies behind it.
  c.solid(
      [&](Vec2 p) {
        return std::fabs(circle(p, {-s * 0.1f, -s * 0.62f}, s * 0.3f)) - s * 0.04f;
      },
      Rgba{1, 1, 1, 0.5f});
  auto hand = [&](Vec2 p) {
    const float palm = roundBox(p, {s * 0.14f, s * 0.46f}, {s * 0.34f, s * 0.32f}, s * 0.2f);
    const float index = roundBox(p, {-s * 0.1f, -s * 0.2f}, {s * 0.12f, s * 0.46f}, s * 0.12f);
    float knuckles = circle(p, {s * 0.12f, s * 0.14f}, s * 0.11f);
    knuckles = unite(knuckles, circle(p, {s * 0.3f, s * 0.17f}, s * 0.1f));
    knuckles = unite(knuckles, circle(p, {s * 0.45f, s * 0.22f}, s * 0.09f));
    const float thumb = segment(p, {-s * 0.08f, s * 0.5f}, {-s * 0.42f, s * 0.2f}, s * 0.1f);
    // The smooth unions melt the parts into a single outline, so the shading and dark rim below
    // follow the whole hand and draw no seams where parts overlap.
    return smoothUnite(smoothUnite(smoothUnite(palm, index, s * 0.06f), knuckles, s * 0.04f), thumb,
                       s * 0.08f);
  };
  // The creases between the folded fingers.
  auto creases = [&](Vec2 p) {
    return unite(segment(p, {s * 0.21f, s * 0.18f}, {s * 0.21f, s * 0.3f}, s * 0.012f),
                 segment(p, {s * 0.38f, s * 0.22f}, {s * 0.38f, s * 0.33f}, s * 0.012f));
  };
  c.glow(
      [&](Vec2 p) {
        // Sampling the hand at a shifted point moves the shadow the other way, to the right and
        // down.
        return hand(p - Vec2{s * 0.05f, s * 0.06f});
      },
      Rgba{0, 0, 0, 0.4f}, s * 0.08f);
  c.fill(hand, [&](Vec2 p, float d) {
    Rgba col = mix(hex(0xffffff), hex(0xdde3ee), clamp01((p.y + s) / (2 * s)));
    return mix(col, hex(0x59627a), 1 - clamp01(-d / std::max(1.2f, s * 0.05f)));
  });
  c.solid(creases, hex(0x8a93aa, 0.8f));
}

} // namespace platform::art
