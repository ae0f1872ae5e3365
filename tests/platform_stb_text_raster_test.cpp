// The browser's letters: stb_truetype from the DejaVu Sans files the web
// build packs. Plain C++, so these run natively and under node alike.
#include "platform/web/stb_text_raster.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>

namespace {

using platform::GlyphPicture;
using platform::StbTextRaster;
using testing_support::TempDir;
using testing_support::writeFile;

const std::string kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Binary mode keeps the font's bytes untranslated, which the test that cuts a real font short
// relies on. A path that cannot be opened reads as an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts pixels covered by more than half: 128 counts, 127 does not. Faint antialiased edges are
// left out, so the number follows the solid strokes.
int inked(const GlyphPicture& g) {
  return static_cast<int>(
      std::count_if(g.coverage.begin(), g.coverage.end(), [](std::uint8_t a) { return a > 127; }));
}

TEST(StbTextRaster, DrawsLettersOnTheBaselineAndSpacesAsAdvanceOnly) {
  std::ostringstream err;
  StbTextRaster raster(kRegular, kBold, err);
  ASSERT_TRUE(raster.ready()) << err.str();
  EXPECT_EQ(err.str(), "");

  GlyphPicture h, g, space;
  ASSERT_TRUE(raster.glyph(U'H', 40, false, h));
  ASSERT_TRUE(raster.glyph(U'g', 40, false, g));
  ASSERT_TRUE(raster.glyph(U' ', 40, false, space));
  const auto m = raster.metrics(40, false);
  // H stands on the baseline, no higher than the ascent; g hangs below it.
  EXPECT_EQ(h.top, h.h);
  EXPECT_LE(h.top, m.ascent);
  // top is the number of rows from the baseline up to the picture's first row, so h - top is what
  // lies below the baseline. A picture 30 rows high with top 22 would hang 8 rows down.
  EXPECT_GT(g.h - g.top, 0);
  EXPECT_LE(g.h - g.top, m.descent);
  // One byte per pixel with no padding between rows, so pixel (x, y) is at y * w + x.
  EXPECT_EQ(h.coverage.size(), static_cast<std::size_t>(h.w * h.h));
  EXPECT_GT(inked(h), h.w * h.h / 5); // two stems and a bar
  // The product is compared, so it is enough for either side to be zero.
  EXPECT_EQ(space.w * space.h, 0);
  EXPECT_TRUE(space.coverage.empty());
  EXPECT_GT(space.advance, 0);
}

TEST(StbTextRaster, TheBoldFaceIsHeavierAndAMissingOneFallsBackToRegular) {
  std::ostringstream err;
  StbTextRaster both(kRegular, kBold, err);
  GlyphPicture regular, bold;
  ASSERT_TRUE(both.glyph(U'W', 32, false, regular));
  ASSERT_TRUE(both.glyph(U'W', 32, true, bold));
  EXPECT_GT(bold.advance, regular.advance);
  EXPECT_GT(inked(bold), inked(regular));

  StbTextRaster onlyRegular(kRegular, "", err);
  GlyphPicture fallback;
  ASSERT_TRUE(onlyRegular.glyph(U'W', 32, true, fallback));
  // The coverage is compared byte for byte, so thickening the regular letter to imitate bold would
  // fail here.
  EXPECT_EQ(fallback.coverage, regular.coverage);
  // Both rasters above write to this one stream, so neither may have complained.
  EXPECT_EQ(err.str(), "");
}

TEST(StbTextRaster, ACodePointTheFaceLacksIsItsMissingGlyphBox) {
  std::ostringstream err;
  StbTextRaster raster(kRegular, kBold, err);
  GlyphPicture missing, other;
  // Private-use code points: DejaVu Sans has none there.
  ASSERT_TRUE(raster.glyph(char32_t{0xF8FF}, 24, false, missing));
  ASSERT_TRUE(raster.glyph(char32_t{0xE000}, 24, false, other));
  EXPECT_GT(missing.advance, 0);
  // Without ink here, the comparison below could pass on two empty pictures.
  EXPECT_GT(inked(missing), 0);
  EXPECT_EQ(missing.coverage, other.coverage);
}

TEST(StbTextRaster, KerningPullsAPairTogetherAndLeavesOthersAlone) {
  std::ostringstream err;
  StbTextRaster raster(kRegular, kBold, err);
  // Kerning is added to the pen between two letters, so a negative value moves the second one
  // left.
  EXPECT_LT(raster.kerning(U'A', U'V', 48, false), 0);
  EXPECT_LT(raster.kerning(U'T', U'o', 48, true), 0);
  EXPECT_EQ(raster.kerning(U'H', U'H', 48, false), 0);
}

// One case: the file's name inside the test's temporary directory, and the reason expected in
// brackets in the message.
struct BadFace {
  const char* name;
  const char* said;
};

class StbBadFace : public testing::TestWithParam<BadFace> {};

// A font file that cannot be used draws no text, says which and why once,
// and every question after that has an empty answer rather than a crash.
TEST_P(StbBadFace, DrawsNoTextAndSaysWhichFileAndWhy) {
  TempDir dir;
  writeFile(dir / "notes.ttf", "these are no glyphs");
  writeFile(dir / "empty.ttf", "");
  // The real face cut short: its table directory points past the end.
  writeFile(dir / "cut.ttf", fileText(kRegular).substr(0, 4096));
  // No file called missing.ttf is written above, so that case hands the raster a path with nothing
  // behind it.
  const std::string path = (dir / GetParam().name).string();
  std::ostringstream err;
  // The bold face is a good one here, which shows that it does not stand in for an unusable
  // regular face.
  StbTextRaster raster(path, kBold, err);
  EXPECT_FALSE(raster.ready());
  // The whole stream is compared, so a second message from the constructor would fail too.
  EXPECT_EQ(err.str(), "Text: cannot open the font '" + path + "' (" + GetParam().said +
                           "); no text is shown\n");
  GlyphPicture g;
  EXPECT_FALSE(raster.glyph(U'A', 20, false, g));
  EXPECT_EQ(raster.metrics(20, false).lineSkip, 0);
  EXPECT_EQ(raster.kerning(U'A', U'V', 20, false), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, StbBadFace,
                         testing::Values(BadFace{"missing.ttf", "cannot be read"},
                                         BadFace{"notes.ttf", "not a TrueType or OpenType font"},
                                         BadFace{"empty.ttf", "not a TrueType or OpenType font"},
                                         BadFace{"cut.ttf", "not a TrueType or OpenType font"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension is dropped: "cut.ttf" becomes "cut". Two
                           // files with the same stem would clash.
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

TEST(StbTextRaster, AnUnusableBoldFaceIsNamedAndTheRegularOneDrawsBold) {
  TempDir dir;
  writeFile(dir / "bold.ttf", "not a font");
  std::ostringstream err;
  StbTextRaster raster(kRegular, (dir / "bold.ttf").string(), err);
  // Readiness hangs on the regular face alone; a bad bold face costs a message, not the text.
  EXPECT_TRUE(raster.ready());
  EXPECT_EQ(err.str(), "Text: cannot open the bold font '" + (dir / "bold.ttf").string() +
                           "' (not a TrueType or OpenType font); bold text uses the regular "
                           "face\n");
}

} // namespace
