#pragma once
// The painted art as premultiplied images, made for the pixel size each
// sprite is shown at. A sprite at rest gets an image painted for exactly
// its size (drawn one to one, crisp); one that is growing or shrinking
// borrows the nearest image of that sprite and is scaled, so an animation
// paints nothing new each frame. Old images go once the cache outgrows its
// pixel budget; every painting is counted, so a test can see that play
// paints nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art/art.h"
#include "platform/compositor/image.h"

namespace platform {

struct SpriteArt {
  const compositor::Image* image = nullptr; // null: nothing to draw
  int texW = 0, texH = 0;                   // the image
  float artW = 0, artH = 0;                 // the rect it was painted for
  // The whole painted bitmap (margin and turn included) and where the
  // image lies in it: a big sprite keeps only the part on screen.
  int fullW = 0, fullH = 0, offX = 0, offY = 0;
  bool additive = false; // light: added onto what lies below
  compositor::ImageView view() const { return image ? image->view() : compositor::ImageView{}; }
};

// Sizes in steps of about a twelfth, rounded down (what is drawn stays
// inside the size's own rect): a growing or shrinking sprite shows a few
// paintings one to one instead of one resampled per frame.
inline float sizeStepBelow(float px) {
  if (px <= 8) return std::max(1.0f, std::floor(px));
  return std::floor(std::exp2(std::floor(std::log2(px) * 8) / 8));
}

// A placement in target pixels, fractional.
struct PlacedArea {
  float x = 0, y = 0, w = 0, h = 0;
  // Within a pixel of the image's own size: drawn at exactly its size on
  // whole pixels (one to one, as sharp as painted, nothing resampled).
  bool oneToOne = false;
};

// An image drawn within a pixel of its own size is drawn at exactly its
// size on whole pixels.
PlacedArea onPixels(float x, float y, float w, float h, int texW, int texH);
// Where to draw an image so that its painted rect is w x h pixels centred
// on (cx, cy).
PlacedArea placeArt(const SpriteArt& t, float cx, float cy, float w, float h);

// Art painted away from the renderer (on any thread, before the window
// exists), handed over with SpriteCache::adopt().
struct PaintedArt {
  std::uint32_t id = 0;
  std::string name;
  int w = 0, h = 0, rot = 0, frame = 0;
  ArtRegion region{};
  std::vector<std::uint32_t> argb; // premultiplied
  int texW = 0, texH = 0;
  std::uint32_t tint = 0xFFFFFF; // painted into it (0xRRGGBB)
};

class SpriteCache {
public:
  SpriteCache() { wanted_.reserve(kMaxWanted); }
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The art of `name` (id `id`, any stable small number per name) for a
  // w x h pixel rect turned by `degrees`, at `frame`. `exact`: paint one
  // for exactly this size if there is none. `tint` (0xRRGGBB) is painted
  // into the image, for art drawn in many colours from one painting.
  const SpriteArt& get(std::uint32_t id, std::string_view name, float w, float h, float degrees,
                       int frame, bool exact, ArtRegion region = {}, std::uint32_t tint = kNoTint);
  static constexpr std::uint32_t kNoTint = 0xFFFFFF;
  // Whether an exact painting is there already (nothing would be painted).
  bool has(std::uint32_t id, float w, float h, float degrees, int frame, ArtRegion region = {},
           std::uint32_t tint = kNoTint) const;
  // In play (after a level's art is painted ahead) nothing is painted that
  // can be drawn from a painting there is: a size not painted ahead is
  // drawn from the nearest painting of the sprite, scaled, and remembered
  // in wanted() to be painted at the next quiet moment.
  void setInPlay(bool inPlay) { inPlay_ = inPlay; }
  bool inPlay() const { return inPlay_; }
  // Paints what play wanted and did without (on all cores), and forgets it;
  // or hands it over (appended to `out`) to be painted with more.
  void paintWanted();
  struct Request;
  void takeWanted(std::vector<Request>& out);
  // Paints, on all cores, the art for every request that has no exact
  // image yet; the first frame and a new window size need many at once.
  struct Request {
    std::uint32_t id;
    std::string_view name;
    float w, h, degrees;
    int frame;
    ArtRegion region{};
    std::uint32_t tint = kNoTint;
  };
  void prepaint(const std::vector<Request>& requests);
  static std::vector<PaintedArt> paintAhead(const std::vector<Request>& requests,
                                            std::size_t threads = 8);
  void adopt(std::vector<PaintedArt>& painted);
  // Forgets every image (the window changed size).
  void clear();
  // Forgets the images not used since frame `since` (what a scene left
  // behind shows no more).
  void forgetUnusedSince(std::uint64_t since);
  std::uint64_t frame() const { return frame_; }
  void setBudget(std::size_t pixels) { budget_ = pixels; }
  std::size_t budget() const { return budget_; }
  // Starts a frame: images used from now on count as recent.
  void nextFrame() { ++frame_; }
  std::size_t imageCount() const;
  std::size_t pixels() const { return pixels_; }
  // Paintings made so far (painted here or adopted), for the counts.
  std::size_t painted() const { return painted_; }
  // Hears of every painting made from now on, with its image's size (a
  // test's look at what a frame painted).
  using Watcher = std::function<void(std::string_view name, int w, int h, int turn, int frame)>;
  void watch(Watcher w) { watcher_ = std::move(w); }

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
    SpriteArt art;
    compositor::Image image;
    Key key{};
    int frame = 0;
    std::uint64_t used = 0;
  };
  static Key keyOf(float w, float h, float degrees, ArtRegion region = {},
                   std::uint32_t tint = kNoTint);
  static int rotationStep(float degrees);
  static paint::Bitmap paintFor(std::string_view name, const Key& k, int frame);
  static void toPremultiplied(const paint::Bitmap& bm, std::uint32_t* out, int stride,
                              std::uint32_t tint);
  Variant* findExact(std::uint32_t id, const Key& k, int frame);
  const Variant* findExact(std::uint32_t id, const Key& k, int frame) const;
  const SpriteArt& add(std::uint32_t id, std::string_view name, const Key& k, int frame,
                       compositor::Image image);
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

  Variant* nearest(std::uint32_t id, const Key& k, int frame, float limit);

  std::vector<std::vector<Variant>> byId_;
  static constexpr std::size_t kMaxWanted = 256;
  std::vector<Request> wanted_;
  bool inPlay_ = false;
  std::vector<Master> masters_;
  SpriteArt missing_{};
  Watcher watcher_;
  std::size_t pixels_ = 0, budget_ = 8u << 20, painted_ = 0;
  std::uint64_t frame_ = 0;
};

} // namespace platform
