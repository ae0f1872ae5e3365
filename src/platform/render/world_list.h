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
// repainted.
//
// The list is kept from frame to frame: each frame only the objects the
// runtime names as changed (Runtime::drawChanges()) and the items that
// change by themselves (interpolated bodies, animations playing, items not
// yet settled) are looked at again, and moved in the drawing order where
// their place changed. A new camera, window size or scene looks at every
// drawable again; so does a list kept in Upkeep::Rebuild, which the tests
// compare with a kept one.
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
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
  std::uint64_t seq = 0; // ties in order: the object's place among the drawables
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
  // Carried from frame to frame (counted up to kSettleFrames).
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
  // Kept: patched from the runtime's changes. Rebuild: every drawable
  // looked at each frame (the reference a kept list must equal).
  enum class Upkeep : std::uint8_t { Kept, Rebuild };

  WorldList();
  explicit WorldList(TextMeasure measure, Upkeep upkeep = Upkeep::Kept) : WorldList() {
    measure_ = std::move(measure);
    upkeep_ = upkeep;
  }
  // Brings the items up to this frame of the runtime's shown objects. A
  // kept list takes the runtime's draw changes (one kept list per runtime).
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
  bool animating() const { return animating_ > 0; }
  const ArtInfo& art(engine::SpriteId id) const { return arts_[id]; }

private:
  // An item with what the list keeps beside it.
  struct Slot {
    WorldItem item;
    std::uint32_t index = 0; // in slots_
    bool used = false;
    bool live = false;   // looked at again next frame whatever the runtime says
    bool listed = false; // in order_ (not played out)
    // Unshaken place and bounds (the shake is added to items over the layer).
    float cx = 0, cy = 0;
    PixelRect bounds;
    bool shaken = false;
    // What the cached layer shows of it.
    bool painted = false;
    std::uint64_t paintedLook = 0;
    PixelRect paintedBounds;
    bool pending = false;   // in pending_: the layer may differ from it
    std::uint64_t seen = 0; // last frame it was looked at or moved
  };
  // Where a removed item was: gone from the picture, or from the layer.
  struct Trace {
    std::uint64_t serial;
    WorldItem::Kind kind;
    PixelRect bounds;
    std::uint64_t look = 0; // as the layer shows it
  };
  // An item's key in the drawing order, and its look: by order, settled
  // items first among equals (they may join the cached layer), then as the
  // objects were listed.
  struct Place {
    int order;
    bool settled;
    WorldItem::Kind kind;
    std::uint64_t seq;
    std::uint64_t look;
    static bool before(const Place& a, const Place& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.settled != b.settled) return a.settled;
      if (a.seq != b.seq) return a.seq < b.seq;
      return a.kind < b.kind;
    }
  };
  // Where an object's item is kept.
  struct Key {
    std::uint64_t serial;
    WorldItem::Kind kind;
    std::uint32_t slot;
  };

  void refreshArt(const engine::Runtime& rt);
  void lookAtAll(engine::Runtime& rt);
  void lookAtChanges(engine::Runtime& rt);
  void lookAtLive(engine::Runtime& rt);
  // Brings both items of an object (sprite, text) up to this frame.
  void lookAt(engine::Runtime& rt, const engine::GameObject& o);
  // This frame's item of a shown object's part, if it draws on screen.
  bool fresh(engine::Runtime& rt, const engine::GameObject& o, WorldItem::Kind kind, WorldItem& it,
             bool& interpolated) const;
  void update(Slot& s, WorldItem it, bool interpolated);
  Slot& create(std::uint64_t serial, WorldItem::Kind kind);
  void remove(Slot& s);
  void removeObject(std::uint64_t serial);
  Key* find(std::uint64_t serial, WorldItem::Kind kind);
  void unlist(Slot& s);
  void list(Slot& s);
  void touch(Slot& s);
  void notePending(Slot& s);
  void placeShake(Slot& s);
  void chooseCached(std::size_t from);
  void findDirty();
  void sign();
  static Place placeKey(const WorldItem& it);
  std::size_t placeOf(const WorldItem& it) const;
  // order_ holds the items of slots.
  static Slot& slotOf(const WorldItem* it) {
    static_assert(std::is_standard_layout_v<Slot>, "an item's address is its slot's");
    return *reinterpret_cast<Slot*>(const_cast<WorldItem*>(it));
  }

  TextMeasure measure_;
  Upkeep upkeep_ = Upkeep::Kept;
  std::vector<ArtInfo> arts_;
  std::deque<Slot> slots_; // addresses stay put: order_ points into it
  std::vector<std::uint32_t> free_;
  std::vector<Key> keys_; // by object
  std::vector<const WorldItem*> order_;
  std::vector<Place> places_;        // beside order_, one for one
  std::vector<std::uint64_t> chain_; // the signature's hash up to each item of order_
  std::vector<std::uint32_t> live_, seen_, pending_, scratch_;
  std::vector<Trace> gone_, leftLayer_, changes_;
  std::vector<const WorldItem*> playedOut_;
  std::vector<PixelRect> dirty_;
  std::size_t cached_ = 0, inLayer_ = 0;
  // First places in order_ that changed this frame: in the order, and in look.
  std::size_t low_ = 0, lowLook_ = 0;
  bool full_ = true, cacheValid_ = false, built_ = false;
  int animating_ = 0;
  std::uint64_t signature_ = 0, frame_ = 0, sceneLoads_ = 0;
  double now_ = 0;
  float alpha_ = 0;
  PixelRect area_;
  PixelMapping mapping_;
  engine::Vec2 shake_{}, lastShake_{};
};

} // namespace platform
