#pragma once
// Textures of the painted art, made for the pixel size each sprite is shown
// at. A sprite at rest gets a texture painted for exactly its size (crisp);
// one that is growing or shrinking borrows the nearest texture of that
// sprite and is scaled, so an animation paints nothing new each frame.
// Old textures go once the cache outgrows its pixel budget.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art/art.h"

namespace platform {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;   // the texture
  float artW = 0, artH = 0; // the rect it was painted for
  // The whole painted bitmap (margin and turn included) and where the
  // texture lies in it: a big sprite keeps only the part on screen.
  int fullW = 0, fullH = 0, offX = 0, offY = 0;
  // Premultiplied pixels kept for the CPU's own blits (additive art, when
  // the cache keeps them), else null.
  const std::uint32_t* pixels = nullptr;
};

// Sizes in steps of about a twelfth, rounded down (what is drawn stays
// inside the size's own rect): a growing or shrinking sprite drawn on the
// CPU shows a few paintings one to one instead of one resampled per frame.
inline float sizeStepBelow(float px) {
  if (px <= 8) return std::max(1.0f, std::floor(px));
  return std::floor(std::exp2(std::floor(std::log2(px) * 8) / 8));
}

// A texture drawn within a pixel of its own size is drawn at exactly its
// size on whole pixels: one to one, as sharp as painted, and the software
// renderer copies it straight instead of resampling it (it cuts a rect's
// fractions, which made most copies a pixel off and so scaled).
inline SDL_FRect onPixels(SDL_FRect dst, int texW, int texH) {
  const float w = static_cast<float>(texW), h = static_cast<float>(texH);
  if (std::fabs(dst.w - w) >= 1 || std::fabs(dst.h - h) >= 1) return dst;
  return {std::round(dst.x + (dst.w - w) / 2), std::round(dst.y + (dst.h - h) / 2), w, h};
}

// Where to draw a texture so that its painted rect is w x h pixels centred
// on (cx, cy).
inline SDL_FRect placeTexture(const SpriteTexture& t, float cx, float cy, float w, float h) {
  const float sx = w / std::max(t.artW, 1.0f), sy = h / std::max(t.artH, 1.0f);
  const float x0 = cx - static_cast<float>(t.fullW) * sx / 2,
              y0 = cy - static_cast<float>(t.fullH) * sy / 2;
  return onPixels({x0 + static_cast<float>(t.offX) * sx, y0 + static_cast<float>(t.offY) * sy,
                   static_cast<float>(t.texW) * sx, static_cast<float>(t.texH) * sy},
                  t.texW, t.texH);
}

class SpriteCache {
public:
  // `keepPixels`: keep a copy of additive art's pixels for the CPU's own
  // blits (a software renderer).
  explicit SpriteCache(SDL_Renderer* renderer, bool keepPixels = false);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The art of `name` (id `id`, any stable small number per name) for a
  // w x h pixel rect turned by `degrees`, at `frame`. `exact`: paint one
  // for exactly this size if there is none. `tint` (0xRRGGBB) is painted
  // into the texture: tinting at draw time costs the software renderer a
  // slow blit.
  const SpriteTexture& get(std::uint32_t id, std::string_view name, float w, float h, float degrees,
                           int frame, bool exact, ArtRegion region = {},
                           std::uint32_t tint = kNoTint);
  static constexpr std::uint32_t kNoTint = 0xFFFFFF;
  // Paints, on all cores, the art for every request that has no exact
  // texture yet; the first frame and a new window size need many at once.
  struct Request {
    std::uint32_t id;
    std::string_view name;
    float w, h, degrees;
    int frame;
    ArtRegion region{};
  };
  void prepaint(const std::vector<Request>& requests);

  // Art painted away from the renderer (on any thread, before the window
  // exists), to be handed over with adopt().
  struct Painted {
    std::uint32_t id = 0;
    std::string name;
    int w = 0, h = 0, rot = 0, frame = 0;
    ArtRegion region{};
    std::vector<std::uint32_t> argb;
    int texW = 0, texH = 0;
  };
  static std::vector<Painted> paintAhead(const std::vector<Request>& requests,
                                         std::size_t threads = 8);
  void adopt(std::vector<Painted>& painted);
  // The renderer's texture of art kept only as pixels, made when first
  // needed (a blit the CPU's own cannot do).
  SDL_Texture* textureFor(const SpriteTexture& t);
  // Forgets every texture (the window changed size).
  void clear();
  void setBudget(std::size_t pixels) { budget_ = pixels; }
  // Starts a frame: textures used from now on count as recent.
  void nextFrame() { ++frame_; }
  std::size_t textureCount() const;
  std::size_t painted() const { return painted_; }

private:
  struct Key {
    int w, h, rot;
    ArtRegion region;
    std::uint32_t tint = kNoTint;
    bool sameRegion(const ArtRegion& r) const {
      return region.x == r.x && region.y == r.y && region.w == r.w && region.h == r.h;
    }
  };
  struct Variant {
    SpriteTexture tex;
    Key key{};
    int frame = 0;
    std::uint64_t used = 0;
    std::vector<std::uint32_t> pixels; // see SpriteTexture::pixels
  };
  static Key keyOf(float w, float h, float degrees, ArtRegion region = {});
  static int rotationStep(float degrees);
  static paint::Bitmap paintFor(std::string_view name, const Key& k, int frame);
  static void applyTint(paint::Bitmap& bm, std::uint32_t tint);
  SpriteTexture upload(std::string_view name, const std::uint32_t* argb, int w, int h, const Key& k,
                       bool withTexture = true);
  Variant* findExact(std::uint32_t id, const Key& k, int frame);
  const SpriteTexture& add(std::uint32_t id, std::string_view name, const Key& k, int frame,
                           const paint::Bitmap& bm);
  const SpriteTexture& add(std::uint32_t id, std::string_view name, const Key& k, int frame,
                           const std::uint32_t* argb, int w, int h);
  void evict();

  // Upright paintings of spinning sprites, turned for each step.
  struct Master {
    std::uint32_t id;
    int w, h, frame;
    paint::Bitmap bitmap;
    std::uint64_t used;
  };
  static constexpr std::size_t kMaxMasters = 16;
  const paint::Bitmap& master(std::uint32_t id, std::string_view name, const Key& k, int frame);

  SDL_Renderer* renderer_;
  bool keepPixels_ = false;
  std::vector<std::vector<Variant>> byId_;
  std::vector<Master> masters_;
  std::vector<std::uint32_t> scratch_;
  SpriteTexture missing_{};
  std::size_t pixels_ = 0, budget_ = 8u << 20, painted_ = 0;
  std::uint64_t frame_ = 0;
};

} // namespace platform
