#pragma once
// A blit for the software renderer where SDL's own is slowest: light added
// onto the picture (explosions, flames), faded and grown as it plays. SDL
// would resample it into a temporary surface and then modulate and add
// every pixel in plain C; this hands it to the compositor, which adds it
// 1:1 where it is drawn at its painted size and otherwise samples the
// nearest source pixel, with SIMD lanes that skip what adds nothing.
#include <SDL.h>

#include <cstdint>

namespace platform {

// Premultiplied 0xAARRGGBB pixels, `w` a row.
struct CpuImage {
  const std::uint32_t* pixels = nullptr;
  int w = 0, h = 0;
};

// Adds `src`, stretched over `where` and faded by `alpha` (0..255), onto a
// 32-bit surface whose colour sits in its low three bytes (XRGB/ARGB), only
// inside `clip`. False (nothing drawn) for any other surface format.
bool addOnto(SDL_Surface* dst, const SDL_Rect& clip, const CpuImage& src, const SDL_FRect& where,
             std::uint8_t alpha);

} // namespace platform
