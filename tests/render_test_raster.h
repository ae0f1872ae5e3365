#pragma once
// A font of boxes for the renderer's tests: every glyph a solid block of
// known size, so layouts can be checked to the pixel without a real font
// (and without SDL, under node too).
#include "platform/render/text_raster.h"

namespace render_test {

class BoxRaster final : public platform::TextRaster {
public:
  bool ready() const override { return true; }
  platform::FaceMetrics metrics(int px, bool) override { return {px * 3 / 4, px / 4, px * 6 / 5}; }
  bool glyph(char32_t cp, int px, bool, platform::GlyphPicture& out) override {
    ++rasterized;
    out.advance = cp == U' ' ? px / 3 : px / 2 + 1;
    out.left = 0;
    out.top = px * 3 / 4;
    out.w = cp == U' ' ? 0 : px / 2;
    out.h = cp == U' ' ? 0 : px * 3 / 4;
    out.coverage.assign(static_cast<std::size_t>(out.w) * out.h, 255);
    return true;
  }
  int kerning(char32_t a, char32_t b, int, bool) override {
    return a == U'A' && b == U'V' ? -2 : 0;
  }
  int rasterized = 0;
};

} // namespace render_test
