// The effects of play and of the backdrop's drifting layer: brick shards
// and flashes, embers, the ball's trail, the paddle's flash, the motes of
// the themes and the win popup's confetti.
#include <cmath>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {
namespace {

using namespace paint;

// A soft round light, brightest at its heart.
void softLight(Ctx& c, Rgba core, Rgba rim, float r) {
  c.glow([&](Vec2 p) { return circle(p, {0, 0}, r * 0.35f); }, rim, r * 0.9f, Blend::Add);
  c.glow([&](Vec2 p) { return circle(p, {0, 0}, r * 0.12f); }, core, r * 0.35f, Blend::Add);
}

} // namespace

void paintEffect(Ctx& c, std::string_view name) {
  const float s = c.minHalf();
  if (name == "fx/shard") {
    // A chip of brick: a lit face and a shaded one, white to take a tint.
    const Vec2 chip[4] = {{-s, -s * 0.55f}, {s * 0.35f, -s}, {s, s * 0.6f}, {-s * 0.4f, s * 0.9f}};
    c.fill([&](Vec2 p) { return polygon(p, chip, 4); },
           [&](Vec2 p, float) {
             return p.x + p.y < 0 ? Rgba{1, 1, 1, 1} : Rgba{0.72f, 0.72f, 0.72f, 1};
           });
  } else if (name == "fx/flash") {
    c.glow(
        [&](Vec2 p) {
          return roundBox(p, {0, 0}, {c.hw * 0.8f, c.hh * 0.7f}, c.hh * 0.3f);
        },
        Rgba{1, 0.97f, 0.9f, 0.8f}, c.pad + c.hh * 0.4f, Blend::Add);
  } else if (name == "fx/ember") {
    softLight(c, Rgba{1, 0.95f, 0.6f, 1}, Rgba{1, 0.45f, 0.1f, 0.8f}, s);
  } else if (name == "fx/trail") {
    softLight(c, Rgba{0.8f, 0.9f, 1, 0.6f}, Rgba{0.45f, 0.7f, 1, 0.55f}, s);
  } else if (name == "fx/paddle_flash") {
    c.glow(
        [&](Vec2 p) {
          return roundBox(p, {0, 0}, {c.hw, c.hh}, c.hh);
        },
        Rgba{1, 1, 0.85f, 0.9f}, c.pad, Blend::Add);
  }
}

void paintMote(Ctx& c, std::string_view name) {
  const float s = c.minHalf();
  if (name == "mote/star") {
    // A point of light with four thin rays.
    c.solid(
        [&](Vec2 p) {
          return star(p, {0, 0}, s, s * 0.18f, 4);
        },
        Rgba{0.9f, 0.93f, 1, 0.9f}, Blend::Add);
    c.glow(
        [&](Vec2 p) {
          return circle(p, {0, 0}, s * 0.12f);
        },
        Rgba{0.7f, 0.8f, 1, 0.6f}, s * 0.5f, Blend::Add);
  } else if (name == "mote/bubble") {
    // A thin ring with a glint.
    c.solid(
        [&](Vec2 p) {
          return std::fabs(circle(p, {0, 0}, s * 0.8f)) - std::max(0.6f, s * 0.08f);
        },
        Rgba{0.7f, 0.95f, 1, 0.55f});
    c.solid(
        [&](Vec2 p) {
          return circle(p, {-s * 0.3f, -s * 0.32f}, s * 0.16f);
        },
        Rgba{1, 1, 1, 0.7f});
  } else if (name == "mote/glow") {
    softLight(c, Rgba{1, 0.9f, 0.7f, 0.8f}, Rgba{1, 0.55f, 0.7f, 0.45f}, s);
  } else if (name == "mote/spark") {
    softLight(c, Rgba{0.7f, 1, 1, 0.9f}, Rgba{0.2f, 0.8f, 1, 0.5f}, s);
  } else if (name == "mote/ember") {
    softLight(c, Rgba{1, 0.85f, 0.4f, 0.9f}, Rgba{1, 0.35f, 0.05f, 0.55f}, s);
  } else {
    // Snow: a soft white flake.
    c.glow(
        [&](Vec2 p) {
          return circle(p, {0, 0}, s * 0.4f);
        },
        Rgba{0.95f, 0.98f, 1, 0.85f}, s * 0.35f);
  }
}

void paintConfetti(Ctx& c, std::string_view) {
  // A small ribbon, a little bent: white, tinted by each burst's colour.
  const float hw = c.hw, hh = c.hh;
  c.fill(
      [&](Vec2 p) {
        const float bend = p.y + 0.25f * hh * std::sin(p.x / hw * 2.2f);
        return roundBox({p.x, bend}, {0, 0}, {hw * 0.95f, hh * 0.45f}, hh * 0.1f);
      },
      [&](Vec2 p, float) {
        return p.y < 0 ? Rgba{1, 1, 1, 1} : Rgba{0.8f, 0.8f, 0.8f, 1};
      });
}

} // namespace platform::art
