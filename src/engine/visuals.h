#pragma once
// What a scene object shows: a sprite or a world-space text label. The
// runtime only keeps these values; a renderer (when there is a window)
// draws them.
#include <cstdint>
#include <string>

#include "engine/math.h"

namespace engine {

// Index into the runtime's sprite catalogue (Runtime::sprites()).
using SpriteId = std::uint16_t;
inline constexpr SpriteId kNoSprite = 0;

// Sprites and texts of this order or higher draw over the interface (a
// bonus flying onto a counter of the heads-up display).
inline constexpr int kOverInterfaceOrder = 1000;

// Sprites of this order or lower are the backdrop (a level's background
// and its slow drifting layer): a renderer keeps them in its still layer
// even while they move, repainting only where they were and are, so the
// play drawn over them stays cached.
inline constexpr int kBackdropOrder = -50;

struct SpriteRenderer {
  SpriteId sprite = kNoSprite;
  Color color{};
  int order = 0;   // drawing order: higher draws later
  Vec2 size{1, 1}; // world size at scale 1, centred on the object
  // World units the picture is drawn off its object, along the world's
  // axes. Drawing only: bodies, shapes and children stay where they are.
  Vec2 offset{};
};

struct TextMesh {
  std::string text;
  float fontSize = 0.3f; // world units
  Color color{};
  int order = 100;
};

} // namespace engine
