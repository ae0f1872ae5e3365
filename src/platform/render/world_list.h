#pragma once
// What the game world shows this frame, as a list of sprites and texts in
// drawing order, and how it differs from the last frame.
//
// Most of a level stands still (background, walls, the brick field), so
// the renderer keeps those in a cached layer and draws only the moving
// rest on top each frame. The change signal is the list itself: each
// item's look (sprite, colour, pixel rect, turn, animation frame) is
// compared with the same object's item of the last frame. An item that has
// kept its look for a few frames is settled; the cached layer holds the
// longest run of settled items from the bottom of the drawing order, and
// only the rects of items that joined, left or changed in that run are
// repainted. This catches every way game code changes a sprite (the parts
// are plain values it edits in place) at the cost of one sort per frame.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "platform/art/art.h"
#include "platform/window/letterbox.h"

namespace platform {

// World coordinates to drawable pixels (top-left origin).
struct PixelMapping {
  static PixelMapping of(const engine::Camera& camera, const Letterbox& box);
  engine::Vec2 toPixel(engine::Vec3 world) const;
  float ppu = 1;         // pixels per world unit
  engine::Vec2 origin{}; // pixel of the world point at the camera's centre
  engine::Vec2 camera{};
  engine::Vec2 shake{}; // whole pixels the picture of play is drawn off (a screen shake)
};

struct PixelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const PixelRect& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  float area() const { return (x1 - x0) * (y1 - y0); }
  void unite(const PixelRect& o);
};

// Unites overlapping rects until none overlap (in place, no allocation);
// returns the area they cover.
float mergeOverlapping(std::vector<PixelRect>& rects);

struct WorldItem {
  enum class Kind : std::uint8_t { Sprite, Text };
  const engine::GameObject* obj = nullptr;
  std::uint64_t serial = 0; // the object's, which identifies it across frames
  Kind kind = Kind::Sprite;
  engine::SpriteId sprite = engine::kNoSprite;
  engine::Color color{};
  int order = 0;
  std::uint32_t seq = 0; // ties in order: the object's place in the runtime
  // Pixel centre, rect size (the art's rect, without its margin), turn
  // (degrees, counter-clockwise) and animation frame.
  float cx = 0, cy = 0, w = 0, h = 0, rot = 0;
  bool flipX = false, flipY = false;
  int frame = 0;
  const std::string* text = nullptr; // texts: valid during this frame only
  float fontPx = 0;
  PixelRect bounds; // everything it paints
  PixelRect before; // the bounds it had in the last frame (when it was there)
  bool wasThere = false;
  std::uint64_t look = 0; // digest of how it looks: equal digests, equal pixels
  bool inLayer = false;   // drawn from the cached layer this frame
  // Carried from frame to frame.
  int stable = 0;
  int sizeStable = 0; // frames its size has not changed (it may move)
  double born = 0;
  bool hidden = false; // a one-shot animation that has played out

  bool sameLook(const WorldItem& o) const { return look == o.look; }
  bool settled() const { return stable >= kSettleFrames && kind == Kind::Sprite; }
  static constexpr int kSettleFrames = 2;
};

class WorldList {
public:
  // The pixel size a text is drawn at, for a font `pixelHeight` tall at a
  // scale of 1 across, in that colour, at a size that has settled (drawn
  // one to one) or not; a list without one takes a generous guess.
  using TextMeasure = std::function<engine::Vec2(const std::string& text, float pixelHeight,
                                                 engine::Color color, bool settled)>;

  WorldList();
  explicit WorldList(TextMeasure measure) : WorldList() { measure_ = std::move(measure); }
  // Collects this frame's items from the runtime's shown objects.
  void build(engine::Runtime& rt, const Letterbox& box);
  // Every item in drawing order; the first cachedCount() are drawn from
  // the cached layer.
  std::span<const WorldItem* const> drawOrder() const { return order_; }
  std::size_t cachedCount() const { return cached_; }
  // Where the items that draw over the interface begin (drawOrder() size
  // when there are none).
  std::size_t overInterfaceStart() const;
  // Where the picture on top of the cached layer changed since the last
  // frame: items drawn over it that changed (where they were and are) and
  // items that are gone or have played out.
  void changedRects(std::vector<PixelRect>& out) const;
  // Rects of the cached layer to repaint, or a full repaint.
  bool fullRepaint() const { return full_; }
  std::span<const PixelRect> dirty() const { return dirty_; }
  // The cached layer was repainted as asked: it now shows the settled run.
  void cacheRepainted();
  // Throws the cached layer away (new window size): the next frame repaints all.
  void invalidateCache() { cacheValid_ = false; }
  // Changes whenever anything drawn changes.
  std::uint64_t signature() const { return signature_; }
  // Whole pixels the picture of play is drawn off this frame (a screen
  // shake): the cached layer as a whole, and the items on top of it (their
  // place and bounds already hold it). The layer itself is painted still.
  engine::Vec2 shake() const { return shake_; }
  // Whether animated art is playing in this frame's list (its frames move
  // on with the clock, not with the game).
  bool animating() const { return animating_; }
  const ArtInfo& art(engine::SpriteId id) const { return arts_[id]; }

private:
  void refreshArt(const engine::Runtime& rt);
  void add(engine::Runtime& rt, const engine::GameObject& o, const PixelMapping& m,
           std::uint32_t seq);
  void shakeUncached();
  void carryOver();
  void chooseCached();
  void findDirty();

  TextMeasure measure_;
  std::vector<ArtInfo> arts_;
  std::vector<WorldItem> cur_, prev_;
  std::vector<const WorldItem*> order_;
  // What the layer shows, by object (serial).
  struct LayerEntry {
    std::uint64_t serial;
    WorldItem::Kind kind;
    std::uint64_t look;
    PixelRect bounds;
  };
  std::vector<LayerEntry> cache_, nextCache_;
  std::vector<PixelRect> dirty_;
  std::vector<PixelRect> gone_; // bounds of the last frame's items no longer shown
  std::size_t cached_ = 0;
  bool full_ = true, cacheValid_ = false, animating_ = false;
  std::uint64_t signature_ = 0;
  double now_ = 0;
  float alpha_ = 0;
  PixelRect area_;
  engine::Vec2 shake_{};
};

} // namespace platform
