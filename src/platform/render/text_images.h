#pragma once
// Texts as premultiplied images: each (string, pixel size, weight, shadow,
// colour) is laid out once from the rasterizer's glyphs, in its colour with
// a dark outline and drop shadow, into an image; only a fade is applied
// when it is drawn. A line break starts a new line, centred under the one
// before. Glyphs are rasterized once per size and weight (ahead of play,
// see prepare()), so a new string in play, a score going up, only lays out
// pictures it has. The least recently used texts go past a fixed count or
// past a budget of pixels.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/compositor/image.h"
#include "platform/render/text_raster.h"

namespace platform {

struct TextImage {
  compositor::Image image;
  int inset = 0;            // where the glyphs start inside the image (outline)
  int textW = 0, textH = 0; // the glyphs' own box
  int texW() const { return image.width(); }
  int texH() const { return image.height(); }
};

class TextImages {
public:
  static constexpr std::size_t kMaxEntries = 192;
  static constexpr int kMinPx = 4, kMaxPx = 400;

  explicit TextImages(TextRaster& raster);
  TextImages(const TextImages&) = delete;
  TextImages& operator=(const TextImages&) = delete;

  bool ok() const { return raster_.ready(); }
  // Null when the text cannot be drawn. `rgb` is 0xRRGGBB; the alpha is
  // the caller's fade when drawing.
  const TextImage* get(std::string_view text, int px, bool bold, bool shadow,
                       std::uint32_t rgb = 0xFFFFFF);
  // Rasterizes the glyphs of `chars` (UTF-8) at this size and weight, so
  // that texts made of them later rasterize nothing.
  void prepare(std::string_view chars, int px, bool bold);
  void clear();
  // The pixels the texts may hold at once beyond those drawn in this frame.
  void setBudget(std::size_t pixels) { budget_ = pixels; }
  std::size_t pixels() const { return pixels_; }
  void nextFrame() { ++frame_; }
  std::uint64_t frame() const { return frame_; }
  // Forgets the texts not drawn since frame `since` (what a scene left
  // behind shows no more); the glyphs stay, for the texts to come.
  void forgetUnusedSince(std::uint64_t since);
  std::size_t size() const { return entries_.size(); }
  std::size_t glyphsRasterized() const { return rasterized_; }
  std::size_t textsLaidOut() const { return laidOut_; }

private:
  struct Entry {
    std::uint64_t hash;
    std::string text;
    int px;
    bool bold, shadow;
    std::uint32_t rgb;
    TextImage tex;
    bool drawable;
    std::uint64_t used;
  };
  static std::size_t pixelsOf(const TextImage& t) {
    return static_cast<std::size_t>(t.texW()) * static_cast<std::size_t>(t.texH());
  }
  // Drops the least recently used text (not one drawn in this frame when
  // `notThisFrame`); false when there is none to drop.
  bool dropOldest(bool notThisFrame);
  const GlyphPicture& glyph(char32_t cp, int px, bool bold);
  // The glyphs' coverage for `text`, laid out in lines; false when empty.
  bool layout(std::string_view text, int px, bool bold, int& w, int& h);
  TextImage render(std::string_view text, int px, bool bold, bool shadow, std::uint32_t rgb);

  TextRaster& raster_;
  std::unordered_map<std::uint64_t, GlyphPicture> glyphs_;
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> cover_, ring_;
  std::deque<int> window_;
  std::vector<char32_t> chars_;
  std::uint64_t frame_ = 0;
  std::size_t rasterized_ = 0, laidOut_ = 0;
  std::size_t pixels_ = 0, budget_ = std::size_t{1} << 20;
};

// The next code point of UTF-8 `s` from `i` (moved past it); U+FFFD for a
// broken sequence.
char32_t nextCodePoint(std::string_view s, std::size_t& i);

} // namespace platform
