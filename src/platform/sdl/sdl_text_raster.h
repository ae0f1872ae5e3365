#pragma once
// The desktop's letters: SDL2_ttf's glyphs, one at a time, as the
// renderer's TextRaster asks for them (see platform/render/text_raster.h).
#include <SDL_ttf.h>

#include <iosfwd>
#include <string>

#include "platform/render/text_raster.h"
#include "platform/sdl/font_files.h"

namespace platform {

class SdlTextRaster final : public TextRaster {
public:
  // Opens the regular and bold faces (see font_files.h); on failure says so
  // on `err` and draws no text (the game still plays). An empty `regular`
  // draws no text without a word: the finder has said why.
  SdlTextRaster(const FontFiles& fonts, std::ostream& err);
  ~SdlTextRaster() override;
  SdlTextRaster(const SdlTextRaster&) = delete;
  SdlTextRaster& operator=(const SdlTextRaster&) = delete;

  bool ready() const override { return regular_ != nullptr; }
  FaceMetrics metrics(int px, bool bold) override;
  bool glyph(char32_t cp, int px, bool bold, GlyphPicture& out) override;
  int kerning(char32_t left, char32_t right, int px, bool bold) override;

private:
  TTF_Font* face(int px, bool bold);

  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  int regularPx_ = 0, boldPx_ = 0; // the size each face is set to
  bool ttfStarted_ = false;
};

} // namespace platform
