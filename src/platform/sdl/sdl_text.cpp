/*
 * Keeps rendered texts as SDL textures, so that a text drawn again in the same size, style and
 * colour costs a lookup instead of a rendering. get() searches the entries and, on a miss, makes
 * room by dropping the least recently used one, then has render() paint the text, with an outline
 * and shadow if asked. Both fonts are shared by all sizes, so render() sets size and outline anew
 * each time.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace platform {
namespace {

constexpr int kMinPx = 4, kMaxPx = 400;

// Only a quick filter: get() still compares every field, so two keys with the same hash cannot
// return each other's texture.
std::uint64_t keyHash(std::string_view text, int px, bool bold, bool shadow, std::uint32_t rgb) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  return h ^ (static_cast<std::uint64_t>(px) << 1) ^ (bold ? 0x5bd1e995ull : 0) ^
         (shadow ? 0x9e3779b9ull << 20 : 0) ^ (static_cast<std::uint64_t>(rgb) << 32);
}

// Alpha is left out, so texts differing only in alpha share one entry; render() paints them opaque
// to match.
std::uint32_t rgbOf(SDL_Color c) { return (std::uint32_t{c.r} << 16) | (c.g << 8) | c.b; }

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& regular, const std::string& bold,
                     std::ostream& err)
    : renderer_(renderer) {
  // With the room reserved and get() never exceeding kMaxEntries, adding an entry moves none of
  // the others.
  entries_.reserve(kMaxEntries);
  // SDL_ttf counts its users: each cache starts and ends its own use.
  if (TTF_Init() != 0) {
    err << "Text: SDL_ttf does not start (" << TTF_GetError() << "); no text is shown\n";
    return;
  }
  ttfStarted_ = true;
  if (regular.empty()) return; // no font found: the finder has said so
  regular_ = TTF_OpenFont(regular.c_str(), 32);
  if (!regular_) {
    err << "Text: cannot open the font '" << regular << "' (" << TTF_GetError()
        << "); no text is shown\n";
    return;
  }
  // With one path for both, bold_ stays null and render() uses the regular font for bold texts.
  bold_ = bold == regular ? nullptr : TTF_OpenFont(bold.c_str(), 32);
  for (TTF_Font* f : {regular_, bold_})
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
}

// Textures and fonts go before TTF_Quit(), and the renderer must still exist here.
TextCache::~TextCache() {
  clear();
  if (bold_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (ttfStarted_) TTF_Quit();
}

void TextCache::clear() {
  for (Entry& e : entries_) SDL_DestroyTexture(e.tex.texture);
  entries_.clear();
}

TextTexture TextCache::render(std::string_view text, int px, bool bold, bool shadow,
                              SDL_Color color) {
  TTF_Font* font = bold && bold_ ? bold_ : regular_;
  TTF_SetFontSize(font, px);
  TTF_SetFontOutline(font, 0);
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  scratch_.assign(text);
  // A text with line breaks is drawn as centred lines, one under the other.
  const bool lines = text.find('\n') != std::string_view::npos;
  if (lines) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  const auto draw = [&](SDL_Color c) {
    return lines ? TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), c, 0)
                 : TTF_RenderUTF8_Blended(font, scratch_.c_str(), c);
  };
  color.a = 255;
  SDL_Surface* glyphs = draw(color);
  if (!glyphs) return {};
  TextTexture t;
  t.textW = glyphs->w;
  t.textH = glyphs->h;
  SDL_Surface* out = glyphs;
  // At px 84 the outline is 6 and the drop 7: the shadow lies at (7, 7), the ring over it at (0,
  // 0) and the glyphs on top at (6, 6), centred in the ring. textW and textH stay those of the
  // bare glyphs; inset tells where they start.
  if (shadow) {
    // A dark outline all round and a drop shadow below: readable on any art.
    const int outline = std::max(1, px / 14), drop = std::max(1, px / 12);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* ring = draw(SDL_Color{20, 16, 40, 255});
    TTF_SetFontOutline(font, 0);
    if (ring) {
      out = SDL_CreateRGBSurfaceWithFormat(0, ring->w + drop, ring->h + drop, 32,
                                           SDL_PIXELFORMAT_ARGB8888);
      if (out) {
        SDL_FillRect(out, nullptr, 0);
        SDL_SetSurfaceBlendMode(ring, SDL_BLENDMODE_BLEND);
        SDL_Rect at{drop, drop, 0, 0};
        SDL_SetSurfaceAlphaMod(ring, 110);
        SDL_BlitSurface(ring, nullptr, out, &at);
        at = {0, 0, 0, 0};
        SDL_SetSurfaceAlphaMod(ring, 170);
        SDL_BlitSurface(ring, nullptr, out, &at);
        at = {outline, outline, 0, 0};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, out, &at);
        t.inset = outline;
        SDL_FreeSurface(glyphs);
      } else {
        out = glyphs;
      }
      SDL_FreeSurface(ring);
    }
  }
  t.texW = out->w;
  t.texH = out->h;
  t.texture = SDL_CreateTextureFromSurface(renderer_, out);
  SDL_FreeSurface(out);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t;
}

// The pointer holds only until a later call evicts or clear() runs. A failed rendering is stored
// too, and gives null without another try while its entry lasts.
const TextTexture* TextCache::get(std::string_view text, int px, bool bold, bool shadow,
                                  SDL_Color color) {
  if (!regular_ || text.empty()) return nullptr;
  // Clamped before hashing, so 500 and 400 share one entry; the texture may thus differ from the
  // size asked for.
  px = std::clamp(px, kMinPx, kMaxPx);
  const std::uint32_t rgb = rgbOf(color);
  const std::uint64_t h = keyHash(text, px, bold, shadow, rgb);
  for (Entry& e : entries_)
    if (e.hash == h && e.px == px && e.bold == bold && e.shadow == shadow && e.rgb == rgb &&
        e.text == text) {
      e.used = frame_;
      return e.tex.texture ? &e.tex : nullptr;
    }
  if (entries_.size() >= kMaxEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.used < b.used; });
    SDL_DestroyTexture(oldest->tex.texture);
    // The last entry fills the gap; order carries no meaning, as age is in `used`.
    if (&*oldest != &entries_.back()) *oldest = std::move(entries_.back());
    entries_.pop_back();
  }
  entries_.push_back(
      {h, std::string(text), px, bold, shadow, rgb, render(text, px, bold, shadow, color), frame_});
  return entries_.back().tex.texture ? &entries_.back().tex : nullptr;
}

} // namespace platform
