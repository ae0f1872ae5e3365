#pragma once
// An SDL surface seen as the compositor's canvas, where its pixels are the
// compositor's own layout: 32 bits, colour in the low three bytes
// (XRGB/ARGB, as the X window's surface is here).
#include <SDL.h>

#include "platform/compositor/image.h"

namespace platform {

// False (and `out` untouched) for any other layout.
bool canvasOf(SDL_Surface* surface, compositor::Canvas& out);

inline compositor::Rect rectOf(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

} // namespace platform
