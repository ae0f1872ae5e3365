// Texts laid out by the renderer from a rasterizer's glyphs: their boxes,
// lines, kerning, outline and shadow, and that each glyph is rasterized
// once per size and weight however many texts use it.
#include "platform/render/text_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_test_raster.h"

namespace {

using platform::TextImages;

TEST(TextImages, LaysTextOutInBoxesOfItsGlyphsAndLines) {
  // At 20 px a glyph is 10 x 15 and moves the pen 11; a line is 20 tall
  // and the next starts 24 below.
  struct Case {
    std::string text;
    bool shadow;
    int textW, textH, texW, texH, inset;
  };
  const std::vector<Case> cases = {
      {"AB", false, 22, 20, 22, 20, 0},
      {"AV", false, 20, 20, 20, 20, 0},        // kerned 2 px closer
      {"A B", false, 28, 20, 28, 20, 0},       // a space of 6
      {"A\nBBB", false, 33, 44, 33, 44, 0},    // two lines
      {"AB", true, 22, 20, 22 + 3, 20 + 3, 1}, // 1 px outline all round, 1 px drop
  };
  for (const Case& k : cases) {
    render_test::BoxRaster raster;
    TextImages texts(raster);
    const platform::TextImage* t = texts.get(k.text, 20, true, k.shadow, 0xFFFFFF);
    ASSERT_NE(t, nullptr) << k.text;
    EXPECT_EQ(t->textW, k.textW) << k.text;
    EXPECT_EQ(t->textH, k.textH) << k.text;
    EXPECT_EQ(t->texW(), k.texW) << k.text;
    EXPECT_EQ(t->texH(), k.texH) << k.text;
    EXPECT_EQ(t->inset, k.inset) << k.text;
  }
}

TEST(TextImages, ALineIsCentredUnderTheWiderOneAndDrawnInItsColour) {
  render_test::BoxRaster raster;
  TextImages texts(raster);
  const platform::TextImage* t = texts.get("A\nBBB", 20, true, false, 0x336699);
  ASSERT_NE(t, nullptr);
  // "A" (10 wide) centred in 33: from x 11; its box from row 0 (top 15 above
  // a baseline at 15). The second line's glyphs start at row 24.
  EXPECT_EQ(t->image.at(10, 5), 0u);
  EXPECT_EQ(t->image.at(11, 5), 0xFF336699u);
  EXPECT_EQ(t->image.at(20, 5), 0xFF336699u);
  EXPECT_EQ(t->image.at(21, 5), 0u);
  EXPECT_EQ(t->image.at(0, 23), 0u);
  EXPECT_EQ(t->image.at(0, 24), 0xFF336699u);
}

TEST(TextImages, AGlyphIsRasterizedOncePerSizeAndWeight) {
  render_test::BoxRaster raster;
  TextImages texts(raster);
  texts.prepare("0123456789", 30, true);
  EXPECT_EQ(raster.rasterized, 10);
  for (const char* s : {"10", "987", "0000", "42"}) texts.get(s, 30, true, true);
  EXPECT_EQ(raster.rasterized, 10) << "texts of prepared glyphs rasterize nothing";
  texts.get("1", 30, false, true);
  texts.get("1", 31, true, true);
  EXPECT_EQ(raster.rasterized, 12) << "another weight, another size";
  EXPECT_EQ(texts.glyphsRasterized(), 12u);
}

TEST(TextImages, KeepsWithinItsPixelsAllButWhatThisFrameDrawsAndForgetsAScenesTexts) {
  // A counter stepping through values leaves one text per value: past the
  // budget the oldest go, never one drawn in the frame under way.
  render_test::BoxRaster raster;
  TextImages texts(raster);
  const platform::TextImage* one = texts.get("10", 20, true, false);
  ASSERT_NE(one, nullptr);
  const std::size_t each = static_cast<std::size_t>(one->texW()) * one->texH();
  texts.setBudget(each * 3);
  for (int v = 11; v <= 40; ++v) {
    texts.nextFrame();
    ASSERT_NE(texts.get(std::to_string(v), 20, true, false), nullptr) << v;
    EXPECT_LE(texts.pixels(), each * 3) << v;
  }
  EXPECT_EQ(texts.size(), 3u);
  // Within one frame what it draws stays, over the budget.
  texts.nextFrame();
  for (int v = 100; v < 106; ++v) ASSERT_NE(texts.get(std::to_string(v), 20, true, false), nullptr);
  EXPECT_EQ(texts.size(), 6u);
  // A new scene's first frame draws one of them: the rest go.
  texts.nextFrame();
  texts.get("105", 20, true, false);
  texts.forgetUnusedSince(texts.frame());
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts.pixels(), static_cast<std::size_t>(texts.get("105", 20, true, false)->texW()) *
                                texts.get("105", 20, true, false)->texH());
}

} // namespace
