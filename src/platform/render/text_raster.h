#pragma once
// Where the renderer's letters come from: a font rasterizer behind a small
// interface, so that the same layout, outline and shadow are drawn on every
// platform (SDL2_ttf on the desktop, stb_truetype in the browser).
//
// The renderer asks for one glyph at a time, at the whole pixel sizes its
// texts use, and keeps what it gets: a glyph is rasterized once per size
// and weight, ahead of play, and strings are laid out and composed from
// those pictures by the renderer itself (pen at whole pixels, kerning from
// the face). A rasterizer needs no cache of its own.
//
// Sizes: `px` is the face's em in pixels (a 72 dpi point size), as
// TTF_SetFontSize and stbtt_ScaleForMappingEmToPixels take it.
#include <cstdint>
#include <vector>

namespace platform {

// The face's vertical measures at a size, in whole pixels: a line's box is
// ascent + descent tall (descent counted downwards, so positive), and the
// next line's top is lineSkip below this one's.
struct FaceMetrics {
  int ascent = 0, descent = 0, lineSkip = 0;
  int height() const { return ascent + descent; }
};

// One glyph's coverage picture and where it sits against the pen: its top
// left corner at (pen + left, baseline - top), y growing down; the pen
// moves `advance` pixels to the right after it. A blank glyph (a space) has
// an empty picture and only an advance.
struct GlyphPicture {
  int advance = 0;
  int left = 0, top = 0;
  int w = 0, h = 0;
  std::vector<std::uint8_t> coverage; // w * h, rows top to bottom, 0..255
};

class TextRaster {
public:
  virtual ~TextRaster() = default;
  // Whether any text can be drawn (a face was opened); when not, the game
  // plays with no text and the renderer asks nothing more.
  virtual bool ready() const = 0;
  // The face's measures at `px` (bold: the bold face, where there is one).
  virtual FaceMetrics metrics(int px, bool bold) = 0;
  // Rasterizes the Unicode code point `cp` (the face's missing-glyph box
  // where it has none) into `out`, reusing its buffer. False when nothing
  // can be drawn at all.
  virtual bool glyph(char32_t cp, int px, bool bold, GlyphPicture& out) = 0;
  // Pixels to add to the pen between `left` and `right` (usually negative
  // or zero).
  virtual int kerning(char32_t left, char32_t right, int px, bool bold) = 0;
};

} // namespace platform
