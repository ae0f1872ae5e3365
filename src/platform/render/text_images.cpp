/*
 * Renders strings to premultiplied images and keeps them for later frames, together with the
 * glyphs they are built from. On a miss, get has render draw the text: layout measures the lines
 * and gathers their coverage in a shared buffer, which render then colours, over an outline and a
 * drop shadow if asked. The buffers are members reused from call to call, so calls must not
 * overlap. A pointer from get may come to show another text, or nothing, once entries are dropped.
 */
#include "platform/render/text_images.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "platform/compositor/pixel_math.h"

namespace platform {
namespace {

// Only a quick filter: different texts may share a hash, so get compares all the fields as well.
std::uint64_t keyHash(std::string_view text, int px, bool bold, bool shadow, std::uint32_t rgb) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  return h ^ (static_cast<std::uint64_t>(px) << 1) ^ (bold ? 0x5bd1e995ull : 0) ^
         (shadow ? 0x9e3779b9ull << 20 : 0) ^ (static_cast<std::uint64_t>(rgb) << 32);
}

// Unlike the text hash this key is exact: bold takes bit 0, the size bits 1 to 19 and the code
// point the bits above. Clamping the size beforehand keeps it in its bits.
std::uint64_t glyphKey(char32_t cp, int px, bool bold) {
  return (static_cast<std::uint64_t>(cp) << 20) | (static_cast<std::uint64_t>(px) << 1) |
         (bold ? 1u : 0u);
}

// The outline's dark ink, the readable edge on any art.
constexpr std::uint32_t kInk = 0x141028;

} // namespace

// Reads one UTF-8 code point at `i`, which must be inside the text, and moves past it. At least
// one byte is consumed even on bad input, so callers' loops end.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (more < 0 || c >= 0xF8) return 0xFFFD;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. C3 A9
  // gives 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t cp = c & (0x3F >> more);
  for (; more > 0; --more) {
    // The byte that breaks the sequence is not consumed; it is read next as a start of its own.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

// With the room reserved up front, adding an entry does not move the others, so pointers handed
// out by get survive it.
TextImages::TextImages(TextRaster& raster) : raster_(raster) { entries_.reserve(kMaxEntries); }

void TextImages::clear() {
  entries_.clear();
  pixels_ = 0;
  glyphs_.clear();
}

void TextImages::forgetUnusedSince(std::uint64_t since) {
  std::erase_if(entries_, [&](const Entry& e) {
    if (e.used >= since) return false;
    pixels_ -= pixelsOf(e.tex);
    return true;
  });
}

// Returns false if nothing could go: no entries, or, with `notThisFrame`, even the oldest was used
// in this frame and so all were.
bool TextImages::dropOldest(bool notThisFrame) {
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const Entry& a, const Entry& b) { return a.used < b.used; });
  if (oldest == entries_.end() || (notThisFrame && oldest->used >= frame_)) return false;
  pixels_ -= pixelsOf(oldest->tex);
  // The last entry fills the gap, which saves shifting the rest. The test avoids moving an entry
  // onto itself.
  if (&*oldest != &entries_.back()) *oldest = std::move(entries_.back());
  entries_.pop_back();
  return true;
}

const GlyphPicture& TextImages::glyph(char32_t cp, int px, bool bold) {
  const std::uint64_t key = glyphKey(cp, px, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphPicture& g = glyphs_[key];
  ++rasterized_;

  // A glyph that fails is kept as an empty picture, so it is not tried again for each text.
  if (!raster_.glyph(cp, px, bold, g)) g = {};
  return g;
}

void TextImages::prepare(std::string_view chars, int px, bool bold) {
  // Without this, a glyph that failed too early would be remembered as empty.
  if (!raster_.ready()) return;
  px = std::clamp(px, kMinPx, kMaxPx);
  for (std::size_t i = 0; i < chars.size();) glyph(nextCodePoint(chars, i), px, bold);
}

// Works in two passes with the same pen steps: the first measures, the second adds the glyphs to
// cover_. Returns false if there is no area to draw.
bool TextImages::layout(std::string_view text, int px, bool bold, int& outW, int& outH) {
  const FaceMetrics m = raster_.metrics(px, bold);
  // Lines, each as wide as its pen's travel (or its ink, if that reaches
  // further).
  struct Line {
    std::size_t from, to;
    int width;
  };
  Line lines[32];
  int count = 0;
  int widest = 0;
  // `start` may equal the size, so a text ending in a newline gets an empty last line. Lines past
  // 32 are not drawn.
  for (std::size_t start = 0; start <= text.size() && count < 32;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    int pen = 0, reach = 0;
    char32_t prev = 0;
    for (std::size_t i = start; i < end;) {
      // A sequence cut short by the newline cannot run past `end`, as a newline is no continuation
      // byte.
      const char32_t cp = nextCodePoint(text, i);
      if (prev) pen += raster_.kerning(prev, cp, px, bold);
      const GlyphPicture& g = glyph(cp, px, bold);
      reach = std::max(reach, pen + g.left + g.w);
      pen += g.advance;
      prev = cp;
    }
    lines[count++] = {start, end, std::max(pen, reach)};
    widest = std::max(widest, std::max(pen, reach));
    start = end + 1;
  }
  outW = widest;
  outH = m.lineSkip * (count - 1) + m.height();
  if (outW <= 0 || outH <= 0) return false;
  cover_.assign(static_cast<std::size_t>(outW) * outH, 0);
  for (int l = 0; l < count; ++l) {
    // Centres each line: one 60 wide under a widest of 100 starts at 20.
    int pen = (widest - lines[l].width) / 2;
    const int baseline = l * m.lineSkip + m.ascent;
    char32_t prev = 0;
    for (std::size_t i = lines[l].from; i < lines[l].to;) {
      const char32_t cp = nextCodePoint(text, i);
      if (prev) pen += raster_.kerning(prev, cp, px, bold);
      const GlyphPicture& g = glyph(cp, px, bold);
      for (int y = 0; y < g.h; ++y) {
        const int ty = baseline - g.top + y;
        if (ty < 0 || ty >= outH) continue;
        for (int x = 0; x < g.w; ++x) {
          const int tx = pen + g.left + x;
          if (tx < 0 || tx >= outW) continue;
          std::uint8_t& c = cover_[static_cast<std::size_t>(ty) * outW + tx];
          // Where neighbouring glyphs overlap the stronger coverage wins; a sum could overflow the
          // byte.
          c = std::max(c, g.coverage[static_cast<std::size_t>(y) * g.w + x]);
        }
      }
      pen += g.advance;
      prev = cp;
    }
  }
  return true;
}

TextImage TextImages::render(std::string_view text, int px, bool bold, bool shadow,
                             std::uint32_t rgb) {
  ++laidOut_;
  int w = 0, h = 0;
  if (!layout(text, px, bold, w, h)) return {};
  TextImage t;
  t.textW = w;
  t.textH = h;
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  auto put = [](std::uint32_t& d, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb,
                std::uint32_t a) {
    if (a == 0) return;
    // Coverage serves as alpha, and the colour is multiplied by it first because the images are
    // premultiplied.
    const std::uint32_t s = compositor::pixel(a, compositor::mul255(cr, a),
                                              compositor::mul255(cg, a), compositor::mul255(cb, a));
    d = compositor::over(s, d);
  };
  if (!shadow) {
    t.image = compositor::Image(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        put(t.image.at(x, y), r, g, b, cover_[static_cast<std::size_t>(y) * w + x]);
    return t;
  }
  // A dark outline all round (the glyphs grown by `outline`) and a drop
  // shadow of it below: readable on any art.
  const int outline = std::max(1, px / 14), drop = std::max(1, px / 12);
  const int rw = w + 2 * outline, rh = h + 2 * outline;
  ring_.assign(static_cast<std::size_t>(rw) * rh, 0);
  // The glyphs grown by a disc of `outline` (and half a pixel): each row of
  // the disc is a horizontal run, so the ring is the most of the rows'
  // running maxima, each found in one pass (a sliding window).
  const float reach = static_cast<float>(outline) + 0.5f;
  for (int dy = -outline; dy <= outline; ++dy) {
    // Half the width of the disc's row at `dy`. For an outline of 2 the reach is 2.5, so the rows
    // from top to bottom have halves 1, 2, 2, 2, 1.
    const int half = static_cast<int>(
        std::floor(std::sqrt(std::max(0.0f, reach * reach - static_cast<float>(dy * dy)))));
    for (int y = 0; y < h; ++y) {
      const int ry = y + outline + dy;
      if (ry < 0 || ry >= rh) continue;
      const std::uint8_t* src = &cover_[static_cast<std::size_t>(y) * w];
      std::uint8_t* dst = &ring_[static_cast<std::size_t>(ry) * rw];
      // dst[x + outline] takes the most of src[x - half .. x + half].
      window_.clear();
      // The window holds indices of falling coverage, the greatest in front. `in` is not reset
      // between steps, so each pixel enters once and the row's cost does not grow with the
      // outline.
      for (int x = -half, in = 0; x < w + half; ++x) {
        for (; in <= x + half && in < w; ++in) {
          while (!window_.empty() && src[window_.back()] <= src[in]) window_.pop_back();
          window_.push_back(in);
        }
        while (!window_.empty() && window_.front() < x - half) window_.pop_front();
        const int rx = x + outline;
        if (!window_.empty() && rx >= 0 && rx < rw)
          dst[rx] = std::max(dst[rx], src[window_.front()]);
      }
    }
  }
  t.image = compositor::Image(rw + drop, rh + drop);
  // Tells where the text itself starts, as textW and textH leave out the outline and shadow.
  t.inset = outline;
  const std::uint32_t ir = (kInk >> 16) & 0xFF, ig = (kInk >> 8) & 0xFF, ib = kInk & 0xFF;
  // Painted from the bottom up: the shadow, the stronger outline over it, then the glyphs.
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x)
      put(t.image.at(x + drop, y + drop), ir, ig, ib,
          compositor::mul255(ring_[static_cast<std::size_t>(y) * rw + x], 110));
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x)
      put(t.image.at(x, y), ir, ig, ib,
          compositor::mul255(ring_[static_cast<std::size_t>(y) * rw + x], 170));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      put(t.image.at(x + outline, y + outline), r, g, b,
          cover_[static_cast<std::size_t>(y) * w + x]);
  return t;
}

const TextImage* TextImages::get(std::string_view text, int px, bool bold, bool shadow,
                                 std::uint32_t rgb) {
  if (!raster_.ready() || text.empty()) return nullptr;
  // Clamped and masked before hashing, so that requests which would look the same share one entry.
  px = std::clamp(px, kMinPx, kMaxPx);
  rgb &= 0xFFFFFF;
  const std::uint64_t h = keyHash(text, px, bold, shadow, rgb);
  for (Entry& e : entries_)
    if (e.hash == h && e.px == px && e.bold == bold && e.shadow == shadow && e.rgb == rgb &&
        e.text == text) {
      e.used = frame_;
      // A text that came out empty is remembered too: it answers null without being laid out
      // again.
      return e.drawable ? &e.tex : nullptr;
    }
  TextImage made = render(text, px, bold, shadow, rgb);
  const bool drawable = made.image.width() > 0;
  const std::size_t size = pixelsOf(made);
  // Past the count, the least recently used goes; past the pixels, those
  // not drawn in this frame (a counter leaves one text per value behind).
  while (entries_.size() >= kMaxEntries) dropOldest(false);
  while (pixels_ + size > budget_ && dropOldest(true)) {
  }
  pixels_ += size;
  entries_.push_back(
      {h, std::string(text), px, bold, shadow, rgb, std::move(made), drawable, frame_});
  return drawable ? &entries_.back().tex : nullptr;
}

} // namespace platform
