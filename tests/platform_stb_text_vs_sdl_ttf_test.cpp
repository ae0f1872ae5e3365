// The browser's letters measured against the desktop's: the same DejaVu
// Sans files at the interface's sizes, stb_truetype beside SDL_ttf (light
// hinting, as the desktop draws). The layout places text by these
// measures, so the line box must be the same to the pixel and a string's
// width within a pixel or two of the desktop's.
#include "platform/web/stb_text_raster.h"

#include "platform/render/text_images.h"
#include "platform/sdl/sdl_text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::GlyphPicture;
using platform::StbTextRaster;

const std::string kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The interface's font sizes on a phone-sized window (the scenes' sizes
// times the letterbox's scale), small print to the big level numbers.
constexpr int kSizes[] = {14, 18, 24, 29, 36, 48, 55};
// What the interface writes: HUD counters, titles, buttons, a popup line.
const char* const kTexts[] = {"Level 12",        "Score 48,210",     "x3",          "1,250",
                              "Level complete!", "Tap to start",     "Continue?",   "AVATAR Tower",
                              "Out of moves",    "Daily bonus: +15", "Größe Übung", "0123456789"};

std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// The width the renderer lays a line out to: whole-pixel pen, kerning
// between pairs, each glyph's advance.
int penWidth(StbTextRaster& raster, const std::u32string& text, int px, bool bold) {
  int pen = 0;
  GlyphPicture g;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) pen += raster.kerning(text[i - 1], text[i], px, bold);
    raster.glyph(text[i], px, bold, g);
    pen += g.advance;
  }
  return pen;
}

class SdlTtfFaces : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const auto& [font, path] : {std::pair{&regular_, kRegular}, std::pair{&bold_, kBold}}) {
      *font = TTF_OpenFont(path.c_str(), 32);
      ASSERT_NE(*font, nullptr) << path << ": " << TTF_GetError();
      TTF_SetFontHinting(*font, TTF_HINTING_LIGHT);
    }
  }
  void TearDown() override {
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    TTF_Quit();
  }
  TTF_Font* sized(bool bold, int px) {
    TTF_Font* f = bold ? bold_ : regular_;
    TTF_SetFontSize(f, px);
    return f;
  }
  // Runs `check(face, text, px, bold)` for every text of the interface at
  // every size and weight, each case named in a failure.
  template <class Check> void eachLine(Check check) {
    for (const bool bold : {false, true})
      for (const int px : kSizes)
        for (const char* text : kTexts) {
          SCOPED_TRACE(testing::Message()
                       << '"' << text << "\" at " << px << " px" << (bold ? " bold" : ""));
          check(sized(bold, px), text, px, bold);
        }
  }
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
};

TEST_F(SdlTtfFaces, TheLineBoxIsTheDesktopsAtEverySize) {
  std::ostringstream err;
  StbTextRaster stb(kRegular, kBold, err);
  ASSERT_TRUE(stb.ready()) << err.str();
  for (const bool bold : {false, true})
    for (const int px : kSizes) {
      TTF_Font* f = sized(bold, px);
      const auto m = stb.metrics(px, bold);
      SCOPED_TRACE(testing::Message() << px << " px" << (bold ? " bold" : ""));
      EXPECT_EQ(m.ascent, TTF_FontAscent(f));
      EXPECT_EQ(m.descent, -TTF_FontDescent(f));
      EXPECT_EQ(m.lineSkip, TTF_FontLineSkip(f));
      EXPECT_NEAR(m.height(), TTF_FontHeight(f), 1);
    }
}

TEST_F(SdlTtfFaces, GlyphsSitWhereTheDesktopsDo) {
  std::ostringstream err;
  StbTextRaster stb(kRegular, kBold, err);
  GlyphPicture g;
  for (const bool bold : {false, true})
    for (const int px : kSizes)
      for (const char32_t cp : std::u32string(U"HWgjy0123456789%?!+,.Öß")) {
        TTF_Font* f = sized(bold, px);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance), 0);
        ASSERT_TRUE(stb.glyph(cp, px, bold, g));
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(cp) << std::dec
                                        << " at " << px << " px" << (bold ? " bold" : ""));
        EXPECT_EQ(g.advance, advance);
        // The ink's box: stb does not hint, so an edge may fall a pixel
        // over from FreeType's.
        EXPECT_NEAR(g.top, maxy, 1);
        EXPECT_NEAR(g.top - g.h, miny, 1);
        EXPECT_NEAR(g.left, minx, 1);
        EXPECT_NEAR(g.left + g.w, maxx, 1);
      }
}

// The renderer lays a line out glyph by glyph, the desktop's raster too:
// laid out from SDL_ttf's advances and kerning, a string is as wide as from
// stb's. SDL_ttf's own line (TTF_SizeUTF8, what the desktop drew before
// the shared renderer) places glyphs at fractions of a pixel with its own
// shaping: its worst difference is recorded, not held to.
TEST_F(SdlTtfFaces, TheInterfacesStringsAreTheDesktopsWidth) {
  std::ostringstream err;
  StbTextRaster stb(kRegular, kBold, err);
  int worstShared = 0, worstSdlLine = 0;
  eachLine([&](TTF_Font* f, const char* text, int px, bool bold) {
    const std::u32string cps = decode(text);
    int desktop = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
      if (i > 0) desktop += TTF_GetFontKerningSizeGlyphs32(f, cps[i - 1], cps[i]);
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      TTF_GlyphMetrics32(f, cps[i], &minx, &maxx, &miny, &maxy, &advance);
      desktop += advance;
    }
    int line = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(f, text, &line, &h), 0);
    const int ours = penWidth(stb, cps, px, bold);
    EXPECT_EQ(ours, desktop);
    worstShared = std::max(worstShared, std::abs(ours - desktop));
    worstSdlLine = std::max(worstSdlLine, std::abs(ours - line));
  });
  RecordProperty("worst_px_vs_shared_layout", worstShared);
  RecordProperty("worst_px_vs_sdl_ttf_line", worstSdlLine);
}

// A line's picture from each raster, composed alike (whole-pixel pen,
// kerning), compared by its ink: as much of it (within 8%), its centre in
// the same place (within a pixel and a half along a whole line). The
// glyphs' boxes are the same; stb does not hint, so its strokes are a
// little softer and spread a little differently inside them.
struct Ink {
  double total = 0, x = 0, y = 0; // coverage summed, and its centre
};

template <class Place> Ink inkOf(const std::u32string& text, int lineH, Place place) {
  std::vector<int> line(static_cast<std::size_t>(2000 * lineH), 0);
  int pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) place(text, i, pen, line, lineH);
  Ink ink;
  for (int y = 0; y < lineH; ++y)
    for (int x = 0; x < 2000; ++x) {
      const double a = line[static_cast<std::size_t>(y * 2000 + x)];
      ink.total += a;
      ink.x += a * x;
      ink.y += a * y;
    }
  if (ink.total > 0) {
    ink.x /= ink.total;
    ink.y /= ink.total;
  }
  return ink;
}

void blend(std::vector<int>& line, int lineH, int x, int y, int a) {
  if (x < 0 || x >= 2000 || y < 0 || y >= lineH) return;
  int& at = line[static_cast<std::size_t>(y * 2000 + x)];
  at = std::min(255, at + a);
}

TEST_F(SdlTtfFaces, ALinesInkIsTheDesktopsInAmountAndPlace) {
  std::ostringstream err;
  StbTextRaster stb(kRegular, kBold, err);
  double worstAmount = 0, worstPlace = 0;
  eachLine([&](TTF_Font* f, const char* text, int px, bool bold) {
    const int lineH = TTF_FontHeight(f) + 4, ascent = TTF_FontAscent(f);
    const std::u32string cps = decode(text);
    const Ink desktop = inkOf(
        cps, lineH,
        [&](const std::u32string& t, std::size_t i, int& pen, std::vector<int>& line, int h) {
          if (i > 0) pen += TTF_GetFontKerningSizeGlyphs32(f, t[i - 1], t[i]);
          int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
          TTF_GlyphMetrics32(f, t[i], &minx, &maxx, &miny, &maxy, &advance);
          // SDL_ttf's glyph picture is the line's box, from the pen (or the
          // ink's left edge, where that is left of it).
          if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, t[i], SDL_Color{255, 255, 255, 255})) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            for (int y = 0; argb && y < argb->h; ++y)
              for (int x = 0; x < argb->w; ++x) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                blend(line, h, 2 + pen + std::min(0, minx) + x, 2 + y, int(row[x] >> 24));
              }
            SDL_FreeSurface(argb);
            SDL_FreeSurface(s);
          }
          pen += advance;
        });
    GlyphPicture g;
    const Ink ours =
        inkOf(cps, lineH,
              [&](const std::u32string& t, std::size_t i, int& pen, std::vector<int>& line, int h) {
                if (i > 0) pen += stb.kerning(t[i - 1], t[i], px, bold);
                stb.glyph(t[i], px, bold, g);
                for (int y = 0; y < g.h; ++y)
                  for (int x = 0; x < g.w; ++x)
                    blend(line, h, 2 + pen + g.left + x, 2 + ascent - g.top + y,
                          g.coverage[static_cast<std::size_t>(y * g.w + x)]);
                pen += g.advance;
              });
    const double amount = std::abs(ours.total / desktop.total - 1);
    const double place = std::max(std::abs(ours.x - desktop.x), std::abs(ours.y - desktop.y));
    EXPECT_LT(amount, 0.08);
    EXPECT_LT(place, 1.5) << "x " << ours.x - desktop.x << " y " << ours.y - desktop.y;
    worstAmount = std::max(worstAmount, amount);
    worstPlace = std::max(worstPlace, place);
  });
  RecordProperty("worst_ink_amount_percent", std::to_string(worstAmount * 100));
  RecordProperty("worst_ink_centre_px", std::to_string(worstPlace));
}

// Through the renderer's own text layout (outline, drop shadow, lines
// centred under each other): every text's picture is the desktop's size
// to the pixel, with as much ink.
TEST(TextImagesFromEitherRaster, AreTheSameSizeWithAsMuchInk) {
  std::ostringstream err;
  platform::SdlTextRaster sdl(platform::FontFiles{kRegular, kBold}, err);
  StbTextRaster stb(kRegular, kBold, err);
  ASSERT_TRUE(sdl.ready() && stb.ready()) << err.str();
  platform::TextImages desktop(sdl), browser(stb);
  const auto ink = [](const platform::TextImage& t) {
    double sum = 0;
    for (int y = 0; y < t.texH(); ++y)
      for (int x = 0; x < t.texW(); ++x) sum += t.image.at(x, y) >> 24;
    return sum;
  };
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  texts.push_back("Level\ncomplete!"); // two lines, centred
  for (const std::string& text : texts)
    for (const int px : kSizes)
      for (const bool bold : {false, true})
        for (const bool shadow : {false, true}) {
          SCOPED_TRACE(testing::Message() << '"' << text << "\" at " << px << " px"
                                          << (bold ? " bold" : "") << (shadow ? " shadow" : ""));
          const platform::TextImage* a = desktop.get(text, px, bold, shadow);
          const platform::TextImage* b = browser.get(text, px, bold, shadow);
          ASSERT_TRUE(a && b);
          EXPECT_EQ(b->textW, a->textW);
          EXPECT_EQ(b->textH, a->textH);
          EXPECT_EQ(b->texW(), a->texW());
          EXPECT_EQ(b->texH(), a->texH());
          EXPECT_EQ(b->inset, a->inset);
          EXPECT_NEAR(ink(*b) / ink(*a), 1.0, 0.08);
        }
  EXPECT_EQ(err.str(), "");
}

} // namespace
