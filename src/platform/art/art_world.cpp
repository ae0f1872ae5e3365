// The play field's art: bricks, ball, flame, paddle, walls and floor.
#include <cmath>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {
namespace {

using namespace paint;

Rgba brickColor(std::string_view name) {
  if (name == "brick/blue") return hex(0x2f7cf6);
  if (name == "brick/green") return hex(0x2fc25b);
  if (name == "brick/yellow") return hex(0xffd41c);
  if (name == "brick/red") return hex(0xf2363c);
  if (name == "brick/white") return hex(0xf1f4fa);
  if (name == "brick/purple") return hex(0x9b55ee);
  return hex(0xff8a24); // other: warm orange, unlike the six colours
}

struct Metal {
  Rgba stops[5];
};

Metal metalOf(std::string_view name) {
  if (name.starts_with("brick/gold"))
    return {{hex(0xffe7a0), hex(0xe6a42a), hex(0x935e06), hex(0xf5bf48), hex(0x664208)}};
  if (name.starts_with("brick/bronze"))
    return {{hex(0xffd5ae), hex(0xd98a4c), hex(0x86461d), hex(0xe2a172), hex(0x5a2c10)}};
  return {{hex(0xf2f5f8), hex(0xb1bdca), hex(0x6c7c8e), hex(0xcbd4de), hex(0x4c5866)}};
}

// A dark, jagged crack with a lit lower lip; two cracks and a dent for a
// brick hit twice.
void cracks(Ctx& c, const Metal& m, bool twice) {
  const float hw = c.hw, hh = c.hh;
  const float w = std::max(0.7f, hh * 0.07f);
  const Vec2 first[] = {{hw * 0.12f, -hh},
                        {hw * 0.02f, -hh * 0.45f},
                        {hw * 0.18f, -hh * 0.05f},
                        {hw * 0.06f, hh * 0.35f},
                        {hw * 0.2f, hh * 0.62f}};
  const Vec2 second[] = {{-hw, hh * 0.1f},
                         {-hw * 0.6f, hh * 0.02f},
                         {-hw * 0.42f, hh * 0.35f},
                         {-hw * 0.12f, hh * 0.28f}};
  auto line = [&](Vec2 p, const Vec2* pts, std::size_t n, Vec2 shift) {
    float d = 1e9f;
    for (std::size_t i = 0; i + 1 < n; ++i)
      d = unite(d, segment(p, pts[i] + shift, pts[i + 1] + shift, w * (1 - 0.12f * i)));
    return d;
  };
  auto both = [&](Vec2 p, Vec2 shift) {
    float d = line(p, first, std::size(first), shift);
    if (twice) d = unite(d, line(p, second, std::size(second), shift));
    return d;
  };
  if (twice) {
    // A dent: a shallow dark hollow where the hits landed.
    c.fill(
        [&](Vec2 p) {
          return circle(p, {hw * 0.1f, -hh * 0.05f}, hh * 0.55f);
        },
        [&](Vec2, float d) {
          return Rgba{0, 0, 0, 0.22f * clamp01(-d / (hh * 0.5f))};
        });
  }
  c.solid(
      [&](Vec2 p) {
        return both(p, {0, w * 1.2f});
      },
      withAlpha(lighten(m.stops[0], 0.3f), 0.7f));
  c.solid([&](Vec2 p) { return both(p, {0, 0}); }, withAlpha(darken(m.stops[4], 0.45f), 0.95f));
}

} // namespace

void paintColourBrick(Ctx& c, std::string_view name) {
  const Rgba base = brickColor(name);
  const float hw = c.hw, hh = c.hh, r = hh * 0.32f;
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, r); };
  c.glow(
      [&](Vec2 p) {
        return roundBox(p, {0, hh * 0.12f}, {hw - 1, hh - 1}, r);
      },
      Rgba{0, 0, 0, 0.35f}, c.pad * 0.9f);
  bevelled(c, body, base, std::max(1.5f, hh * 0.2f));
  // Gloss on the upper half of the face, and a glint at the top left.
  const float inset = std::max(1.5f, hh * 0.22f);
  gloss(
      c,
      [&](Vec2 p) {
        return intersect(roundBox(p, {0, 0}, {hw - inset, hh - inset}, r * 0.7f),
                         p.y - (-hh * 0.05f));
      },
      name == "brick/white" ? 0.5f : 0.42f);
  c.solid(
      [&](Vec2 p) {
        return segment(p, {-hw * 0.72f, -hh * 0.5f}, {-hw * 0.45f, -hh * 0.5f}, hh * 0.07f);
      },
      Rgba{1, 1, 1, 0.75f});
}

void paintMetalBrick(Ctx& c, std::string_view name) {
  const Metal m = metalOf(name);
  const float hw = c.hw, hh = c.hh, r = hh * 0.22f;
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, r); };
  c.glow(
      [&](Vec2 p) {
        return roundBox(p, {0, hh * 0.12f}, {hw - 1, hh - 1}, r);
      },
      Rgba{0, 0, 0, 0.4f}, c.pad * 0.9f);
  const Stop stops[5] = {{0, m.stops[0]},
                         {0.3f, m.stops[1]},
                         {0.55f, m.stops[2]},
                         {0.78f, m.stops[3]},
                         {1, m.stops[4]}};
  const float bevel = std::max(1.5f, hh * 0.24f);
  c.fill(body, [&](Vec2 p, float d) {
    Rgba col = gradient(stops, clamp01((p.y + hh) / (2 * hh)));
    // A diagonal sheen across the metal.
    const float sheen = std::exp(-std::pow((p.x * 0.35f + p.y - hw * 0.1f) / (hh * 0.35f), 2));
    col = lighten(col, 0.35f * sheen);
    const float band = 1 - clamp01(-d / bevel);
    if (band > 0) {
      const Vec2 n = normalAt(body, p);
      const float light = -n.y * 0.85f - n.x * 0.35f;
      col = light > 0 ? lighten(col, 0.6f * light * band) : darken(col, 0.5f * -light * band);
    }
    return darken(col, 0.4f * (1 - clamp01(-d / 1.2f)));
  });
  // A raised plate held by four rivets: a hard brick.
  const float in = bevel + std::max(1.0f, hh * 0.1f);
  c.solid(
      [&](Vec2 p) {
        return std::fabs(roundBox(p, {0, 0}, {hw - in, hh - in}, r * 0.5f)) -
               std::max(0.5f, hh * 0.035f);
      },
      withAlpha(darken(m.stops[4], 0.2f), 0.55f));
  const float rr = std::max(1.2f, hh * 0.11f);
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const Vec2 at{sx * (hw - in - rr * 1.6f), sy * (hh - in - rr * 1.4f)};
      if (hh < 9) continue; // too small to read
      c.fill([&](Vec2 p) { return circle(p, at, rr); },
             [&](Vec2 p, float) {
               const float t = clamp01((p.y - at.y + rr) / (2 * rr));
               return mix(lighten(m.stops[1], 0.6f), darken(m.stops[4], 0.1f), t);
             });
    }
  // The hits it took: a crack from the top edge, then a second one and a
  // dent.
  if (name.ends_with("_crack1") || name.ends_with("_crack2")) cracks(c, m, name.ends_with("2"));
}

void paintBlockBrick(Ctx& c, std::string_view) {
  const float hw = c.hw, hh = c.hh, r = hh * 0.16f;
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, r); };
  c.glow(
      [&](Vec2 p) {
        return roundBox(p, {0, hh * 0.12f}, {hw - 1, hh - 1}, r);
      },
      Rgba{0, 0, 0, 0.45f}, c.pad * 0.9f);
  bevelled(c, body, hex(0x4b5163), std::max(1.5f, hh * 0.22f), 0.2f, 0.35f);
  // Diagonal hatching on the inner face: it cannot be broken.
  const float in = std::max(2.0f, hh * 0.26f);
  const float period = std::max(5.0f, hh * 0.55f);
  c.fill(
      [&](Vec2 p) {
        return roundBox(p, {0, 0}, {hw - in, hh - in}, r * 0.5f);
      },
      [&](Vec2 p, float) {
        const float u = (p.x + p.y) / period;
        const float f = u - std::floor(u);
        const float stripe = smoothstep(0.42f, 0.5f, f) - smoothstep(0.92f, 1.0f, f);
        return stripe > 0 ? Rgba{0.98f, 0.76f, 0.18f, 0.85f * stripe}
                          : Rgba{0.1f, 0.11f, 0.14f, 0.55f};
      });
  c.solid(
      [&](Vec2 p) {
        return std::fabs(roundBox(p, {0, 0}, {hw - in, hh - in}, r * 0.5f)) - 0.6f;
      },
      Rgba{0.05f, 0.05f, 0.07f, 0.8f});
}

void paintBall(Ctx& c, std::string_view) {
  const float r = c.minHalf() - 0.5f;
  c.glow(
      [&](Vec2 p) {
        return circle(p, {0, 0}, r * 0.9f);
      },
      Rgba{0.55f, 0.85f, 1.0f, 0.55f}, c.pad * 0.95f, Blend::Add);
  c.fill(
      [&](Vec2 p) {
        return circle(p, {0, 0}, r);
      },
      [&](Vec2 p, float) {
        const float d = length(p - Vec2{-r * 0.35f, -r * 0.4f}) / (r * 1.6f);
        const Stop s[4] = {
            {0, hex(0xffffff)}, {0.35f, hex(0xe4f3ff)}, {0.75f, hex(0x8fb4d8)}, {1, hex(0x5a7ea8)}};
        return gradient(s, d);
      });
  c.solid(
      [&](Vec2 p) {
        return std::fabs(circle(p, {0, 0}, r - 0.5f)) - 0.5f;
      },
      Rgba{0.2f, 0.35f, 0.55f, 0.6f});
  c.solid(
      [&](Vec2 p) {
        return circle(p, {-r * 0.33f, -r * 0.38f}, r * 0.26f);
      },
      Rgba{1, 1, 1, 0.95f});
}

void paintFlame(Ctx& c, std::string_view) {
  // A fire wrapped round the ball with tongues rising from it. Blobs climb
  // and shrink as they go; the frames walk each one up a step, so the loop
  // flickers upward.
  const float s = c.minHalf();
  const float phase = static_cast<float>(c.frame) / static_cast<float>(std::max(c.frames, 1));
  auto shape = [&](Vec2 p) {
    float d = circle(p, {0, s * 0.1f}, s * 0.62f);
    for (int i = 0; i < 6; ++i) {
      float t = static_cast<float>(i) / 6.0f + phase;
      t -= std::floor(t);
      const float side = (i % 2 == 0 ? -1.0f : 1.0f) * s * 0.22f * (1 - t);
      const float sway = std::sin((t * 2.0f + static_cast<float>(i) * 1.3f) * 3.14159f) * s * 0.1f;
      const Vec2 at{side + sway, s * 0.05f - t * s * 0.95f};
      d = smoothUnite(d, circle(p, at, s * (0.42f - 0.36f * t)), s * 0.22f);
    }
    return d;
  };
  c.glow(shape, Rgba{1.0f, 0.4f, 0.08f, 0.7f}, c.pad * 0.9f, Blend::Add);
  c.fill(shape, [&](Vec2 p, float d) {
    const float depth = clamp01(-d / (s * 0.5f));
    const float height = clamp01((s * 0.7f - p.y) / (s * 1.7f));
    const Stop st[4] = {
        {0, hex(0xd8250a)}, {0.35f, hex(0xff7a12)}, {0.7f, hex(0xffc938)}, {1, hex(0xfff4c0)}};
    Rgba col = gradient(st, depth * (1 - 0.5f * height));
    col.a = 0.8f + 0.2f * depth;
    return col;
  });
}

void paintPaddle(Ctx& c, std::string_view) {
  const float hw = c.hw, hh = c.hh;
  const float r = hh - 0.5f;
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, r); };
  c.glow(
      [&](Vec2 p) {
        return roundBox(p, {0, hh * 0.15f}, {hw - 1, hh - 1}, r);
      },
      Rgba{0.3f, 0.8f, 1.0f, 0.35f}, c.pad * 0.9f, Blend::Add);
  // Glowing red caps at the two ends, a silver-blue body between them.
  const float cap = std::min(hw * 0.24f, hh * 2.2f);
  c.fill(body, [&](Vec2 p, float d) {
    const float t = clamp01((p.y + hh) / (2 * hh));
    const bool end = std::fabs(p.x) > hw - cap;
    const Stop metal[4] = {
        {0, hex(0xffffff)}, {0.35f, hex(0xbfe6ff)}, {0.6f, hex(0x4b8fd6)}, {1, hex(0x1f4c8f)}};
    const Stop red[4] = {
        {0, hex(0xffd0c4)}, {0.35f, hex(0xff5a48)}, {0.65f, hex(0xc21f2a)}, {1, hex(0x7a0f18)}};
    Rgba col = end ? gradient(red, t) : gradient(metal, t);
    // Grooves where the caps meet the body.
    const float groove = std::fabs(std::fabs(p.x) - (hw - cap));
    col = darken(col, 0.5f * (1 - clamp01(groove / 1.3f)));
    return darken(col, 0.45f * (1 - clamp01(-d / 1.2f)));
  });
  gloss(
      c,
      [&](Vec2 p) {
        return intersect(roundBox(p, {0, -hh * 0.18f}, {hw - hh * 0.5f, hh * 0.42f}, hh * 0.4f),
                         p.y + hh * 0.05f);
      },
      0.55f);
}

void paintWall(Ctx& c, std::string_view) {
  // The frame round the field: dark blue-violet metal shaded across its
  // short side, a glowing rim along both long edges, and grooves at even
  // steps along it. Dark enough to stay behind the bricks.
  const bool tall = c.hh > c.hw;
  const float hw = c.hw, hh = c.hh;
  const float across = tall ? hw : hh, along = tall ? hh : hw;
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, 0); };
  const float step = std::max(across * 1.6f, 10.0f);
  const float rim = std::max(1.5f, across * 0.06f);
  c.fill(body, [&](Vec2 p, float d) {
    const float u = tall ? p.x : p.y, v = tall ? p.y : p.x;
    const float t = clamp01((u + across) / (2 * across));
    const Stop s[4] = {
        {0, hex(0x3a3f86)}, {0.25f, hex(0x262a63)}, {0.75f, hex(0x171a42)}, {1, hex(0x0f1130)}};
    Rgba col = gradient(s, t);
    // Grooves: a dark line with a light line beside it.
    const float g = (v + along) / step;
    const float f = (g - std::floor(g)) * step;
    if (f < 1.2f)
      col = darken(col, 0.35f);
    else if (f < 2.4f)
      col = lighten(col, 0.08f);
    // The rims glow along both long edges.
    const float edge = across - std::fabs(u);
    if (edge < rim) col = mix(col, hex(0x8f86ff), 0.75f * (1 - edge / rim));
    return darken(col, 0.5f * (1 - clamp01(-d / 1.2f)));
  });
}

void paintFloor(Ctx& c, std::string_view) {
  // The line the ball must not cross: a dark strip with a red glow on top.
  const float hw = c.hw, hh = c.hh;
  c.fill(
      [&](Vec2 p) {
        return roundBox(p, {0, 0}, {hw, hh}, 0);
      },
      [&](Vec2 p, float) {
        const float t = clamp01((p.y + hh) / (2 * hh));
        return mix(Rgba{0.3f, 0.05f, 0.1f, 0.65f}, Rgba{0.05f, 0.02f, 0.06f, 0.0f}, t);
      });
  c.solid([&](Vec2 p) { return std::fabs(p.y + hh) - std::max(1.0f, hh * 0.08f); },
          Rgba{1.0f, 0.3f, 0.35f, 0.9f});
}

} // namespace platform::art
