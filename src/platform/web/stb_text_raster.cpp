#include "platform/web/stb_text_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

// Debian's libstb-dev: the library's code is compiled into this file alone.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {
namespace {

std::uint32_t bigEndian(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// stb reads a face where its table directory points, unchecked: a file cut
// short (or any with a table past its end) is refused before it is read.
bool tablesInside(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return false;
  const std::size_t tables = bigEndian(b, 4, 2);
  if (tables == 0 || 12 + tables * 16 > b.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + i * 16;
    const std::uint64_t offset = bigEndian(b, entry + 8, 4), length = bigEndian(b, entry + 12, 4);
    if (offset + length > b.size()) return false;
  }
  return true;
}

// Font units at `scale` to 64ths of a pixel, as FreeType scales them.
double inSixtyFourths(int units, float scale) {
  return std::round(static_cast<double>(units) * static_cast<double>(scale) * 64.0);
}

// 64ths of a pixel to the nearest pixel, halves upwards, as FreeType fits
// a hinted glyph's metrics: rounding twice (64ths, then pixels) is what
// gives SDL_ttf's sizes to the pixel.
int toPixel(double sixtyFourths) {
  return static_cast<int>(std::floor((sixtyFourths + 32.0) / 64.0));
}

} // namespace

struct StbTextRaster::Face {
  std::vector<unsigned char> bytes; // stb reads the face in place
  stbtt_fontinfo info{};
  int ascender = 0, descender = 0, lineGap = 0; // font units, descender < 0

  float scale(int px) const {
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
  }
};

std::unique_ptr<StbTextRaster::Face> StbTextRaster::openFace(const std::string& path,
                                                             std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // One face per file (a collection's first would need its own checks).
  if (!tablesInside(face->bytes) || stbtt_GetFontOffsetForIndex(face->bytes.data(), 0) != 0 ||
      !stbtt_InitFont(&face->info, face->bytes.data(), 0)) {
    why = "not a TrueType or OpenType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascender, &face->descender, &face->lineGap);
  return face;
}

StbTextRaster::StbTextRaster(const std::string& regular, const std::string& bold,
                             std::ostream& err) {
  std::string why;
  regular_ = openFace(regular, why);
  if (!regular_) {
    err << "Text: cannot open the font '" << regular << "' (" << why << "); no text is shown\n";
    return;
  }
  if (bold.empty() || bold == regular) return;
  bold_ = openFace(bold, why);
  if (!bold_)
    err << "Text: cannot open the bold font '" << bold << "' (" << why
        << "); bold text uses the regular face\n";
}

StbTextRaster::~StbTextRaster() = default;

bool StbTextRaster::ready() const { return regular_ != nullptr; }

const StbTextRaster::Face* StbTextRaster::faceFor(bool bold) const {
  return bold && bold_ ? bold_.get() : regular_.get();
}

FaceMetrics StbTextRaster::metrics(int px, bool bold) {
  const Face* f = faceFor(bold);
  if (!f) return {};
  const float s = f->scale(px);
  // As SDL_ttf: the face's ascender and descender scaled and rounded up
  // (the descender is negative, so its size rounds down), the line skip
  // (ascender - descender + line gap) rounded up.
  FaceMetrics m;
  m.ascent = static_cast<int>(std::ceil(static_cast<float>(f->ascender) * s));
  m.descent = -static_cast<int>(std::ceil(static_cast<float>(f->descender) * s));
  m.lineSkip =
      static_cast<int>(std::ceil(static_cast<float>(f->ascender - f->descender + f->lineGap) * s));
  return m;
}

bool StbTextRaster::glyph(char32_t cp, int px, bool bold, GlyphPicture& out) {
  const Face* f = faceFor(bold);
  if (!f || px <= 0) return false;
  const float s = f->scale(px);
  // Glyph 0 is the face's missing-glyph box, which is what a code point
  // the face lacks is drawn as.
  const int g = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&f->info, g, &advance, &bearing);
  out.advance = toPixel(inSixtyFourths(advance, s));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&f->info, g, s, s, &x0, &y0, &x1, &y1);
  out.left = x0;
  out.top = -y0;
  out.w = std::max(0, x1 - x0);
  out.h = std::max(0, y1 - y0);
  out.coverage.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
  if (out.w > 0 && out.h > 0)
    stbtt_MakeGlyphBitmap(&f->info, out.coverage.data(), out.w, out.h, out.w, s, s, g);
  else
    out.w = out.h = 0;
  return true;
}

int StbTextRaster::kerning(char32_t left, char32_t right, int px, bool bold) {
  const Face* f = faceFor(bold);
  if (!f || px <= 0) return 0;
  const int units =
      stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left), static_cast<int>(right));
  if (units == 0) return 0;
  // As FreeType fits kerning to the grid for SDL_ttf, toned down below 25
  // pixels to the em (a small size's pairs would otherwise touch).
  double x = inSixtyFourths(units, f->scale(px));
  if (px < 25) x = std::round(x * px / 25.0);
  return toPixel(x);
}

} // namespace platform
