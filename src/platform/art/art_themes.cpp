// The backgrounds of the level themes: a gradient of the theme's colours
// with a few soft shapes of its own (rays under the sea, a low sun, a neon
// horizon, aurora curtains, ...). Painted small and scaled up, so they keep
// to smooth shapes; dark and quiet enough for the bricks to stand out.
#include <cmath>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {
namespace {

using namespace paint;

struct Glow {
  float x, y, r, k; // centre and radius in halves of the picture; strength
};

struct Look {
  Rgba top, middle, bottom, glow;
  Glow glows[4];
};

struct NamedLook {
  std::string_view name;
  Look look;
};

// The first is the night sky of the first levels (and the plain
// "background").
const NamedLook kLooks[] = {
    {"background/night",
     {hex(0x2b3080),
      hex(0x1a1d4e),
      hex(0x0c0e26),
      hex(0x6a5cff),
      {{-0.55f, -0.35f, 0.55f, 0.07f},
       {0.6f, 0.05f, 0.45f, 0.05f},
       {-0.3f, 0.55f, 0.6f, 0.05f},
       {0.45f, 0.75f, 0.35f, 0.04f}}}},
    {"background/sea",
     {hex(0x0f5f8a),
      hex(0x0a3a63),
      hex(0x041a33),
      hex(0x3fd0e0),
      {{-0.5f, -0.6f, 0.6f, 0.08f},
       {0.55f, 0.2f, 0.5f, 0.05f},
       {-0.2f, 0.7f, 0.5f, 0.04f},
       {0.4f, -0.9f, 0.4f, 0.06f}}}},
    {"background/sunset",
     {hex(0x3a1c6b),
      hex(0x8c2f6e),
      hex(0xe0743c),
      hex(0xffb347),
      {{-0.6f, -0.5f, 0.5f, 0.05f},
       {0.6f, -0.2f, 0.5f, 0.05f},
       {0.0f, 0.9f, 0.6f, 0.08f},
       {0.5f, 0.6f, 0.3f, 0.03f}}}},
    {"background/neon",
     {hex(0x14062e),
      hex(0x230a45),
      hex(0x07020f),
      hex(0xff3fd0),
      {{-0.6f, -0.4f, 0.5f, 0.05f},
       {0.6f, -0.1f, 0.45f, 0.04f},
       {0.0f, 0.35f, 0.8f, 0.06f},
       {0.3f, -0.8f, 0.3f, 0.03f}}}},
    {"background/aurora",
     {hex(0x061a2e),
      hex(0x0a2a3a),
      hex(0x03101a),
      hex(0x4dffb0),
      {{-0.5f, -0.5f, 0.5f, 0.04f},
       {0.5f, 0.3f, 0.5f, 0.03f},
       {-0.3f, 0.7f, 0.4f, 0.03f},
       {0.6f, -0.8f, 0.3f, 0.03f}}}},
    {"background/forge",
     {hex(0x1a0a0c),
      hex(0x2e0f10),
      hex(0x5a1a0a),
      hex(0xff6a1a),
      {{-0.5f, 0.9f, 0.6f, 0.12f},
       {0.6f, 0.8f, 0.5f, 0.1f},
       {0.0f, -0.5f, 0.5f, 0.03f},
       {-0.7f, -0.1f, 0.3f, 0.03f}}}},
    {"background/ice",
     {hex(0x3a6e9a),
      hex(0x1e3f66),
      hex(0x0c1a33),
      hex(0xbfefff),
      {{-0.5f, -0.6f, 0.5f, 0.07f},
       {0.55f, 0.0f, 0.45f, 0.05f},
       {-0.3f, 0.6f, 0.5f, 0.05f},
       {0.5f, 0.8f, 0.3f, 0.04f}}}},
    {"background/nebula",
     {hex(0x1c0a38),
      hex(0x120726),
      hex(0x07030f),
      hex(0xff5fb0),
      {{-0.45f, -0.45f, 0.6f, 0.12f},
       {0.5f, 0.15f, 0.55f, 0.1f},
       {-0.2f, 0.6f, 0.5f, 0.08f},
       {0.55f, -0.75f, 0.35f, 0.06f}}}},
};

Look lookOf(std::string_view name) {
  for (const NamedLook& n : kLooks)
    if (n.name == name) return n.look;
  return kLooks[0].look;
}

// What the theme adds over its gradient at a point (u, v in -1..1, v down).
Rgba feature(std::string_view name, Rgba col, float u, float v) {
  if (name == "background/sea") {
    // Light rays slanting down from the surface, fading with depth.
    const float ray = std::pow(std::max(0.0f, std::sin((u * 2.6f + v * 0.9f) * 3.1f)), 6.0f);
    return lighten(col, 0.12f * ray * clamp01(0.6f - v * 0.6f));
  }
  if (name == "background/sunset") {
    // A low sun, banded by haze, with its warm halo.
    const float d = std::sqrt(u * u * 1.6f + (v - 0.55f) * (v - 0.55f));
    const float halo = std::exp(-d * d * 6);
    col = mix(col, hex(0xffc870), 0.35f * halo);
    const float band = std::fabs(std::sin(v * 28)) > 0.25f || v < 0.45f ? 1.0f : 0.55f;
    if (d < 0.32f) col = mix(col, hex(0xffd89a), 0.55f * band * smoothstep(0.32f, 0.26f, d));
    return col;
  }
  if (name == "background/neon") {
    // A horizon line and a floor grid running to it.
    const float horizon = 0.35f;
    col = mix(col, hex(0xff3fd0), 0.45f * std::exp(-std::pow((v - horizon) / 0.025f, 2.0f)));
    if (v > horizon) {
      const float depth = (v - horizon) / (1 - horizon);
      const float z = 1 / std::max(depth, 0.02f);
      const float rows = std::exp(-std::pow(std::sin(z * 1.2f) / 0.12f, 2.0f));
      const float cols = std::exp(-std::pow(std::sin(u * z * 2.2f) / 0.1f, 2.0f));
      col = mix(col, hex(0x8a3cff), 0.35f * std::max(rows, cols) * clamp01(depth * 3));
    }
    return col;
  }
  if (name == "background/aurora") {
    // Curtains of green light waving across the upper sky.
    const float wave = -0.45f + 0.18f * std::sin(u * 3.2f + 0.6f) + 0.08f * std::sin(u * 7.1f);
    const float curtain = std::exp(-std::pow((v - wave) / 0.16f, 2.0f)) * (v > wave ? 1.0f : 0.6f);
    const float wave2 = -0.1f + 0.15f * std::sin(u * 2.4f + 2.0f);
    const float curtain2 = std::exp(-std::pow((v - wave2) / 0.12f, 2.0f));
    col = mix(col, hex(0x36e8a0), 0.3f * curtain);
    return mix(col, hex(0x4a9cff), 0.18f * curtain2);
  }
  if (name == "background/forge") {
    // Heat rising from below.
    const float heat = clamp01((v - 0.2f) / 0.8f);
    return mix(col, hex(0xff7a2a), 0.25f * heat * heat * (0.7f + 0.3f * std::sin(u * 5)));
  }
  if (name == "background/ice") {
    // Tall pale crystals at the sides.
    const float side = std::fabs(u);
    const float crystal =
        std::exp(-std::pow((side - 0.85f - 0.1f * std::sin(v * 6)) / 0.12f, 2.0f));
    return mix(col, hex(0xd8f6ff), 0.16f * crystal * clamp01(v + 0.6f));
  }
  if (name == "background/nebula") {
    // A second, blue cloud wound through the pink.
    const float cloud = std::exp(-std::pow((u * 0.8f + v * 0.6f - 0.1f) / 0.3f, 2.0f));
    return mix(col, hex(0x4f6bff), 0.16f * cloud);
  }
  return col;
}

float toLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float toSrgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// The ball, the paddle and the pickups are mid to light colours: they keep
// 3:1 against the backdrop wherever they go only while its light stays
// below kMostLight. Brighter parts (a sun, a glow, a pale sky) are dimmed
// toward it, smoothly above kKnee, keeping their hue.
constexpr float kKnee = 0.035f, kMostLight = 0.062f;
Rgba keepDark(Rgba col) {
  const float r = toLinear(col.r), g = toLinear(col.g), b = toLinear(col.b);
  const float light = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  if (light <= kKnee) return col;
  const float room = kMostLight - kKnee;
  const float kept = kKnee + room * (1 - std::exp(-(light - kKnee) / room));
  const float k = kept / light;
  return {toSrgb(r * k), toSrgb(g * k), toSrgb(b * k), col.a};
}

} // namespace

void paintBackground(Ctx& c, std::string_view name) {
  const Look look = lookOf(name);
  const float hw = c.hw, hh = c.hh;
  const Stop stops[3] = {{0, look.top}, {0.55f, look.middle}, {1, look.bottom}};
  fillWhole(c, [&](Vec2 p, float) {
    Rgba col = downGradient(stops, p, hh);
    const float top =
        std::exp(-(p.x * p.x) / (hw * hw * 0.8f) - (p.y + hh) * (p.y + hh) / (hh * hh * 0.3f));
    col = lighten(col, 0.12f * top);
    for (const Glow& g : look.glows) {
      const float dx = p.x / hw - g.x, dy = p.y / hh - g.y;
      const float k = std::max(0.0f, 1 - (dx * dx + dy * dy * 0.32f) / (g.r * g.r));
      col = mix(col, look.glow, g.k * k * k);
    }
    col = feature(name, col, p.x / hw, p.y / hh);
    // Darker sides keep the eye on the field.
    return keepDark(darken(col, 0.28f * (p.x * p.x) / (hw * hw)));
  });
}

} // namespace platform::art
