/*
 * Lends an SDL surface's own pixels to the compositor, uncopied, if their layout fits.
 */
#include "platform/sdl/surface_canvas.h"

namespace platform {

bool canvasOf(SDL_Surface* s, compositor::Canvas& out) {
  if (!s || !s->pixels || s->pitch % 4 != 0) return false;
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u ||
      f->Bmask != 0x000000FFu)
    return false;
  // Pitch counts bytes, the canvas pixels: 2560 becomes 640.
  out = {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
  return true;
}

} // namespace platform
