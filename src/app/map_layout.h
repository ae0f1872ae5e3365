#pragma once
// Where the level map puts things: a winding road of level buttons, its
// hand-made block of 20 repeated upwards, on a world-space canvas whose
// units match the interface's reference units on a 9:16 screen. Shared by
// the map scene's builder and its tests.
#include <cmath>

#include "engine/math.h"

namespace app::map_layout {

inline constexpr float kCameraHalfHeight = 5.0f;
// World units per canvas unit: 1080 canvas units span a 9:16 screen.
inline constexpr float kCanvasScale = 2 * kCameraHalfHeight * 9.0f / 16.0f / 1080.0f;
inline constexpr int kBlockButtons = 20;
inline constexpr float kButtonSize = 224;   // canvas units
inline constexpr float kRise = 270;         // height between one level and the next
inline constexpr float kSwing = 290;        // the road's reach left and right of the middle
inline constexpr int kBendEvery = 10;       // levels per full swing left and right
inline constexpr float kFirstHeight = -640; // level 1, canvas units above the canvas origin
// Height of one block of buttons, in world units (the map's DistanceBetweenBtn).
inline constexpr float kBlockRise = kBlockButtons * kRise * kCanvasScale;
// Above the highest button when the map is scrolled to its top.
inline constexpr float kTopRoom = 2.6f;

// Canvas position of the hand-made button i (0-based): the road swings in
// a smooth wave, the same in every block.
inline engine::Vec2 handMade(int i) {
  const float phase = 6.2831853f * static_cast<float>(i) / kBendEvery;
  return {kSwing * std::sin(phase), kFirstHeight + kRise * static_cast<float>(i)};
}

// Canvas position of level n's button (the block it falls in, raised).
inline engine::Vec2 levelPlace(int n) {
  const int block = (n - 1) / kBlockButtons;
  engine::Vec2 p = handMade((n - 1) % kBlockButtons);
  p.y += kBlockButtons * kRise * static_cast<float>(block);
  return p;
}

// The camera's lowest height (level 1 near the bottom of the screen) and
// its highest (the last level in the upper part of the screen).
inline constexpr float kStartMap = 0;
inline float endMap(int lastLevel) {
  const float top = levelPlace(lastLevel < 1 ? 1 : lastLevel).y * kCanvasScale;
  const float end = top + kTopRoom - kCameraHalfHeight;
  return end > kStartMap ? end : kStartMap;
}

} // namespace app::map_layout
