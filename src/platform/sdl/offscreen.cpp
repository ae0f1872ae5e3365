#include "platform/sdl/offscreen.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <ostream>

#include "platform/sdl/sdl_renderer.h"
#include "platform/window/letterbox.h"

namespace platform {

std::optional<Picture> drawOffscreen(engine::Runtime& rt, int width, int height, int frames,
                                     std::ostream& err, bool onlyChanges) {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
  if (!surface) {
    err << "offscreen: no " << width << "x" << height << " surface (" << SDL_GetError() << ")\n";
    return std::nullopt;
  }
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
      SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
  if (!renderer) {
    err << "offscreen: no software renderer (" << SDL_GetError() << ")\n";
    return std::nullopt;
  }
  const Letterbox box(width, height, width, height);
  rt.screen() = box.screen();
  {
    GameRenderer draw(renderer.get(), findFontFiles("", err), err, onlyChanges);
    draw.resize(box);
    rt.setDrawHook([&] { draw.draw(rt, false); });
    for (int i = 0; i < frames; ++i) rt.frame(1.0f / 60.0f);
    rt.setDrawHook({});
  }
  Picture p;
  p.width = width;
  p.height = height;
  p.argb.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&p.argb[static_cast<std::size_t>(y) * width],
                static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(width) * 4);
  return p;
}

} // namespace platform
