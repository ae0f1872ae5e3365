#pragma once
// Letters drawn with stb_truetype from the game's own font files (DejaVu
// Sans, packed with the browser build's data): the browser has no SDL_ttf.
// Measures follow SDL_ttf's at the same size, so that one layout fits both:
// the em is `px` pixels, ascent and line skip are rounded up and the
// descent down as SDL_ttf rounds them, advances and kerning to the nearest
// whole pixel as a hinted face gives them.
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/render/text_raster.h"

namespace platform {

// Where a page's data holds the faces (cmake/web/fonts.cmake packs them).
inline constexpr const char* kPackedRegularFont = "/game/fonts/DejaVuSans.ttf";
inline constexpr const char* kPackedBoldFont = "/game/fonts/DejaVuSans-Bold.ttf";

class StbTextRaster final : public TextRaster {
public:
  // Opens the regular and bold faces; an empty or unusable `bold` draws
  // bold text with the regular face. On failure says once on `err` which
  // file and why, and draws no text (the game still plays).
  StbTextRaster(const std::string& regular, const std::string& bold, std::ostream& err);
  ~StbTextRaster() override;
  StbTextRaster(const StbTextRaster&) = delete;
  StbTextRaster& operator=(const StbTextRaster&) = delete;

  bool ready() const override;
  FaceMetrics metrics(int px, bool bold) override;
  bool glyph(char32_t cp, int px, bool bold, GlyphPicture& out) override;
  int kerning(char32_t left, char32_t right, int px, bool bold) override;

private:
  struct Face;
  // The face in `path`, or null with the reason in `why`.
  static std::unique_ptr<Face> openFace(const std::string& path, std::string& why);
  const Face* faceFor(bool bold) const;

  std::unique_ptr<Face> regular_, bold_;
};

} // namespace platform
