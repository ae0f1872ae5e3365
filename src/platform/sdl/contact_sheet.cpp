#include "platform/sdl/contact_sheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_text.h"

namespace platform {

ContactSheet::ContactSheet(int width, int height, std::uint32_t background, std::ostream& err) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    err << "sheet: no " << width << "x" << height << " picture (" << SDL_GetError() << ")\n";
    return;
  }
  SDL_FillRect(surface_, nullptr, background | 0xFF000000u);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    err << "sheet: no software renderer (" << SDL_GetError() << ")\n";
    return;
  }
  const FontFiles fonts = findFontFiles("", err);
  texts_ = std::make_unique<TextCache>(renderer_, fonts.regular, fonts.bold, err);
}

ContactSheet::~ContactSheet() {
  texts_.reset(); // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void ContactSheet::paste(const Picture& p, SDL_Rect part, int atX, int atY) {
  SDL_RenderFlush(renderer_); // what the renderer drew lands first
  for (int y = 0; y < part.h; ++y) {
    const int sy = part.y + y, dy = atY + y;
    if (sy < 0 || sy >= p.height || dy < 0 || dy >= surface_->h) continue;
    const int x0 = std::max({0, -part.x, -atX});
    const int x1 = std::min({part.w, p.width - part.x, surface_->w - atX});
    if (x1 <= x0) continue;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                 static_cast<std::ptrdiff_t>(dy) * surface_->pitch);
    std::memcpy(row + atX + x0, &p.argb[static_cast<std::size_t>(sy) * p.width + part.x + x0],
                static_cast<std::size_t>(x1 - x0) * 4);
  }
}

void ContactSheet::rect(SDL_Rect r, std::uint32_t argb) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255,
                         (argb >> 24) & 255);
  SDL_RenderFillRect(renderer_, &r);
}

void ContactSheet::text(std::string_view s, int x, int y, int px, std::uint32_t rgb, bool bold) {
  if (!texts_ || !texts_->ok()) return;
  const TextTexture* t = texts_->get(s, px, bold, false);
  if (!t || !t->texture) return;
  SDL_SetTextureColorMod(t->texture, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
  const SDL_Rect dst{x - t->inset, y - t->inset, t->texW, t->texH};
  SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

bool ContactSheet::savePng(const std::filesystem::path& file, std::ostream& err) {
  SDL_RenderFlush(renderer_);
  std::string why;
  if (writePng(file.string(), static_cast<const std::uint32_t*>(surface_->pixels), surface_->w,
               surface_->h, surface_->pitch, why))
    return true;
  err << "sheet: cannot write '" << file.string() << "' (" << why << ")\n";
  return false;
}

} // namespace platform
