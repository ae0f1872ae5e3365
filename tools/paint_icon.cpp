// Build tool: paints the game's icon at one size into a PNG file, so that
// the desktop's icons come from the game's own art code.
//
//   paint_icon SIZE FILE.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paint_icon SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "paint_icon: '%s' is not a size from 16 to 1024\n", argv[1]);
    return 2;
  }
  const platform::paint::Bitmap icon = platform::paintAppIcon(size);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    std::fprintf(stderr, "paint_icon: %s\n", SDL_GetError());
    return 1;
  }
  icon.toArgb(static_cast<std::uint32_t*>(s->pixels), s->pitch);
  const bool ok = IMG_SavePNG(s, argv[2]) == 0;
  if (!ok) std::fprintf(stderr, "paint_icon: cannot write '%s' (%s)\n", argv[2], SDL_GetError());
  SDL_FreeSurface(s);
  return ok ? 0 : 1;
}
