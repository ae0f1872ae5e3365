#include "platform/sdl/sdl_text_raster.h"

#include <algorithm>
#include <ostream>

namespace platform {

SdlTextRaster::SdlTextRaster(const FontFiles& fonts, std::ostream& err) {
  // SDL_ttf counts its users: each raster starts and ends its own use.
  if (TTF_Init() != 0) {
    err << "Text: SDL_ttf does not start (" << TTF_GetError() << "); no text is shown\n";
    return;
  }
  ttfStarted_ = true;
  if (fonts.regular.empty()) return; // no font found: the finder has said so
  regular_ = TTF_OpenFont(fonts.regular.c_str(), 32);
  if (!regular_) {
    err << "Text: cannot open the font '" << fonts.regular << "' (" << TTF_GetError()
        << "); no text is shown\n";
    return;
  }
  bold_ = fonts.bold == fonts.regular ? nullptr : TTF_OpenFont(fonts.bold.c_str(), 32);
  for (TTF_Font* f : {regular_, bold_})
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
}

SdlTextRaster::~SdlTextRaster() {
  if (bold_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* SdlTextRaster::face(int px, bool bold) {
  TTF_Font* f = bold && bold_ ? bold_ : regular_;
  if (f) {
    // Setting a size throws the face's glyph cache away: only on a change.
    int& last = f == regular_ ? regularPx_ : boldPx_;
    if (px != last) {
      TTF_SetFontSize(f, px);
      last = px;
    }
  }
  return f;
}

FaceMetrics SdlTextRaster::metrics(int px, bool bold) {
  TTF_Font* f = face(px, bold);
  if (!f) return {};
  return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

bool SdlTextRaster::glyph(char32_t cp, int px, bool bold, GlyphPicture& out) {
  TTF_Font* f = face(px, bold);
  if (!f) return false;
  const Uint32 ch = static_cast<Uint32>(cp);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  out.advance = advance;
  out.w = out.h = 0;
  out.coverage.clear();
  if (maxx <= minx) return true; // blank: an advance only
  // SDL_ttf draws a glyph in a line's box: the face's height tall, its top
  // `ascent` above the baseline, starting at the glyph's left edge where
  // that lies left of the pen.
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255});
  if (!s) return true;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  out.left = std::min(0, minx);
  out.top = TTF_FontAscent(f);
  out.w = s->w;
  out.h = s->h;
  out.coverage.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      out.coverage[static_cast<std::size_t>(y) * s->w + x] = a;
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

int SdlTextRaster::kerning(char32_t left, char32_t right, int px, bool bold) {
  TTF_Font* f = face(px, bold);
  if (!f) return 0;
  return TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

} // namespace platform
