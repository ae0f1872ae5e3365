/*
 * Adds light from a pixel array onto an SDL surface in memory, through an exact copy where size
 * and position allow it and a scaled one elsewhere.
 */
#include "platform/sdl/cpu_blit.h"

#include <cmath>

#include "platform/compositor/draw.h"
#include "platform/sdl/surface_canvas.h"

namespace platform {

bool addOnto(SDL_Surface* dst, const SDL_Rect& clip, const CpuImage& src, const SDL_FRect& where,
             std::uint8_t alpha) {
  if (!dst || !src.pixels || src.w <= 0 || src.h <= 0 || where.w <= 0 || where.h <= 0) return false;
  // A surface that needs locking may have its pixels touched only between lock and unlock; from
  // here on, each path reaches the unlock below.
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return false;
  compositor::Canvas canvas;
  const bool drawn = canvasOf(dst, canvas);
  if (drawn && alpha > 0) {
    const compositor::ImageView image{src.pixels, src.w, src.h, src.w};
    const float x = std::round(where.x), y = std::round(where.y);
    // Light at its painted size lands on whole pixels: copied lane by
    // lane, nothing resampled.
    if (where.w == static_cast<float>(src.w) && where.h == static_cast<float>(src.h) &&
        where.x == x && where.y == y)
      compositor::add(canvas, rectOf(clip), image, static_cast<int>(x), static_cast<int>(y), alpha);
    else
      compositor::addScaled(canvas, rectOf(clip), image, {where.x, where.y, where.w, where.h},
                            alpha);
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  // True even at alpha 0: the format was accepted, there was just nothing to add.
  return drawn;
}

} // namespace platform
