#pragma once
// Text drawn with SDL2_ttf: each (string, pixel size, weight, shadow,
// colour) is rendered once, in its colour with a dark outline and drop
// shadow, into a texture; only a fade is applied when it is drawn (a tint
// at draw time costs the software renderer a slow blit every frame). A line
// break starts a new line, centred under the one before. The least
// recently used textures go past a fixed count.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/font_files.h"

namespace platform {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;
  int inset = 0;            // where the glyphs start inside the texture (outline)
  int textW = 0, textH = 0; // the glyphs' own box
};

class TextCache {
public:
  static constexpr std::size_t kMaxEntries = 192;

  // Opens the regular and bold faces (see font_files.h); on failure says so
  // on `err` and draws no text (the game still plays). An empty `regular`
  // draws no text without a word: the finder has said why.
  TextCache(SDL_Renderer* renderer, const std::string& regular, const std::string& bold,
            std::ostream& err);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool ok() const { return regular_ != nullptr; }
  // Null when the text cannot be drawn. The colour's alpha is not part of
  // the texture: the caller fades it when drawing.
  const TextTexture* get(std::string_view text, int px, bool bold, bool shadow,
                         SDL_Color color = {255, 255, 255, 255});
  void clear();
  void nextFrame() { ++frame_; }
  std::size_t size() const { return entries_.size(); }

private:
  struct Entry {
    std::uint64_t hash;
    std::string text;
    int px;
    bool bold, shadow;
    std::uint32_t rgb;
    TextTexture tex;
    std::uint64_t used;
  };
  TextTexture render(std::string_view text, int px, bool bold, bool shadow, SDL_Color color);

  SDL_Renderer* renderer_;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  std::vector<Entry> entries_;
  std::string scratch_;
  std::uint64_t frame_ = 0;
  bool ttfStarted_ = false;
};

} // namespace platform
