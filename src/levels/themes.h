#pragma once
// The look of a level's backdrop by its number: a new theme every
// kLevelsPerTheme levels, round the set again after the last one. Each
// theme names its background picture and the slow layer drifting over it.
#include <array>
#include <string_view>

#include "engine/math.h"

namespace levels {

struct Theme {
  std::string_view name;
  std::string_view background; // sprite name of the painted background
  std::string_view mote;       // sprite of the drifting layer's pieces
  int motes;                   // how many drift at once
  engine::Vec2 drift;          // their mean drift, world units per second
  float sway;                  // side-to-side swing, world units
  float twinkle;               // how much their light comes and goes (0..1)
  float size;                  // their size, world units (0.6 to 1.4 of it)
};

inline constexpr int kLevelsPerTheme = 20;

inline constexpr std::array kThemes{
    Theme{"night sky", "background/night", "mote/star", 16, {0.0f, -0.02f}, 0.0f, 0.8f, 0.16f},
    Theme{"deep sea", "background/sea", "mote/bubble", 12, {0.0f, 0.1f}, 0.08f, 0.2f, 0.2f},
    Theme{"sunset", "background/sunset", "mote/glow", 12, {0.05f, 0.02f}, 0.06f, 0.6f, 0.18f},
    Theme{"neon grid", "background/neon", "mote/spark", 14, {0.0f, 0.08f}, 0.04f, 0.5f, 0.14f},
    Theme{"aurora", "background/aurora", "mote/star", 16, {-0.02f, 0.0f}, 0.0f, 0.8f, 0.15f},
    Theme{"forge", "background/forge", "mote/ember", 14, {0.02f, 0.1f}, 0.08f, 0.6f, 0.12f},
    Theme{"ice cave", "background/ice", "mote/snow", 16, {0.01f, -0.09f}, 0.08f, 0.2f, 0.14f},
    Theme{"nebula", "background/nebula", "mote/glow", 14, {-0.03f, 0.01f}, 0.04f, 0.7f, 0.22f},
};

// The theme of a level (levels below 1 count as level 1).
const Theme& themeFor(int level);
// Its place in kThemes.
int themeIndex(int level);

} // namespace levels
