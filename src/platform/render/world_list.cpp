#include "platform/render/world_list.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Objects are matched from frame to frame by serial: the runtime may reuse
// a removed object's memory for a new one.
template <class A, class B> bool byObject(const A& a, const B& b) {
  return a.serial != b.serial ? a.serial < b.serial : a.kind < b.kind;
}

// Where code moved a body since the last physics step, the step's pose is
// stale: draw it where it is. Otherwise blend between the last two steps.
// `interpolated`: drawn from a body's steps, so it moves with the clock.
engine::Vec3 drawPosition(engine::Runtime& rt, const engine::GameObject& o, float alpha,
                          bool& interpolated) {
  const engine::Vec3 pos = o.position();
  for (const engine::GameObject* p = &o; p; p = p->parent()) {
    const engine::RigidBody* body = p->body();
    if (!body || !body->interpolate()) continue;
    interpolated = true;
    const engine::Vec3 stepped = rt.physics().drawPosition(*p, 1.0f);
    const engine::Vec3 at = p->position();
    if (stepped.x != at.x || stepped.y != at.y) return pos;
    const engine::Vec3 blended = rt.physics().drawPosition(*p, alpha);
    return {pos.x + blended.x - at.x, pos.y + blended.y - at.y, pos.z};
  }
  return pos;
}

std::uint64_t mixHash(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t bits(float f) {
  std::uint32_t u;
  static_assert(sizeof u == sizeof f);
  __builtin_memcpy(&u, &f, sizeof u);
  return u;
}

std::uint64_t colorBits(engine::Color c) {
  return (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a;
}

} // namespace

PixelMapping PixelMapping::of(const engine::Camera& camera, const Letterbox& box) {
  PixelMapping m;
  const IRect& a = box.pixelArea();
  m.ppu = static_cast<float>(a.h) / (2.0f * std::max(camera.orthographicSize, 1e-4f));
  m.origin = {static_cast<float>(a.x) + static_cast<float>(a.w) / 2.0f,
              static_cast<float>(a.y) + static_cast<float>(a.h) / 2.0f};
  m.camera = {camera.position.x, camera.position.y};
  // Whole pixels, so that the cached layer moved by it is still copied 1:1.
  m.shake = {std::round(camera.shake.x * m.ppu), std::round(-camera.shake.y * m.ppu)};
  return m;
}

engine::Vec2 PixelMapping::toPixel(engine::Vec3 w) const {
  return {origin.x + (w.x - camera.x) * ppu, origin.y - (w.y - camera.y) * ppu};
}

void PixelRect::unite(const PixelRect& o) {
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

float mergeOverlapping(std::vector<PixelRect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < rects.size() && !merged; ++a)
      for (std::size_t b = a + 1; b < rects.size(); ++b)
        if (rects[a].overlaps(rects[b])) {
          rects[a].unite(rects[b]);
          rects[b] = rects.back();
          rects.pop_back();
          merged = true;
          break;
        }
  }
  float area = 0;
  for (const PixelRect& r : rects) area += r.area();
  return area;
}

namespace {

std::uint64_t lookOf(const WorldItem& it) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ static_cast<std::uint64_t>(it.kind);
  h = mixHash(h, it.sprite | (std::uint64_t(static_cast<std::uint32_t>(it.order)) << 16));
  h = mixHash(h, colorBits(it.color) | (std::uint64_t(it.flipX) << 40) |
                     (std::uint64_t(it.flipY) << 41) | (std::uint64_t(it.hidden) << 42));
  h = mixHash(h, bits(it.cx) ^ (bits(it.cy) << 32));
  h = mixHash(h, bits(it.w) ^ (bits(it.h) << 32));
  h = mixHash(h, bits(it.rot) ^ (std::uint64_t(static_cast<std::uint32_t>(it.frame)) << 32));
  if (it.text) h = mixHash(h, std::hash<std::string>{}(*it.text) ^ bits(it.fontPx));
  return h;
}

// Small lists gathered in a frame, into the object order the list had
// when it was rebuilt whole (so are the rects it hands out).
template <class T, class Less> void insertionSort(std::vector<T>& v, Less less) {
  for (std::size_t i = 1; i < v.size(); ++i) {
    T moving = v[i];
    std::size_t j = i;
    for (; j > 0 && less(moving, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = moving;
  }
}

bool sameMapping(const PixelMapping& a, const PixelMapping& b) {
  return a.ppu == b.ppu && a.origin.x == b.origin.x && a.origin.y == b.origin.y &&
         a.camera.x == b.camera.x && a.camera.y == b.camera.y;
}

bool sameRect(const PixelRect& a, const PixelRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

} // namespace

WorldList::WorldList() {
  // Room for a busy level's items up front: the frames of play take none.
  constexpr std::size_t kRoom = 1024;
  for (std::size_t i = 0; i < kRoom; ++i) {
    slots_.emplace_back();
    slots_.back().index = static_cast<std::uint32_t>(i);
  }
  free_.reserve(kRoom);
  for (std::size_t i = kRoom; i-- > 0;) free_.push_back(static_cast<std::uint32_t>(i));
  keys_.reserve(kRoom);
  order_.reserve(kRoom);
  chain_.reserve(kRoom);
  places_.reserve(kRoom);
  live_.reserve(kRoom);
  seen_.reserve(kRoom);
  pending_.reserve(kRoom);
  scratch_.reserve(kRoom);
  gone_.reserve(256);
  leftLayer_.reserve(256);
  changes_.reserve(256);
  playedOut_.reserve(64);
  dirty_.reserve(256);
}

void WorldList::refreshArt(const engine::Runtime& rt) {
  // Sprite names only ever grow; look up the new ones.
  for (std::size_t id = arts_.size(); id < rt.spriteCount(); ++id)
    arts_.push_back(id == 0 ? ArtInfo{}
                            : artInfo(rt.spriteName(static_cast<engine::SpriteId>(id))));
}

bool WorldList::fresh(engine::Runtime& rt, const engine::GameObject& o, WorldItem::Kind kind,
                      WorldItem& it, bool& interpolated) const {
  it.obj = &o;
  it.serial = o.serial();
  it.kind = kind;
  it.seq = o.drawListing();
  if (kind == WorldItem::Kind::Sprite) {
    const engine::SpriteRenderer* sr = o.sprite();
    if (!sr || sr->sprite == engine::kNoSprite || sr->sprite >= arts_.size()) return false;
    const engine::Vec3 s = o.lossyScale();
    const engine::Vec3 pos = drawPosition(rt, o, alpha_, interpolated);
    const engine::Vec2 c = mapping_.toPixel({pos.x + sr->offset.x, pos.y + sr->offset.y, pos.z});
    it.sprite = sr->sprite;
    it.color = sr->color;
    it.order = sr->order;
    it.cx = c.x;
    it.cy = c.y;
    it.w = std::fabs(sr->size.x * s.x) * mapping_.ppu;
    it.h = std::fabs(sr->size.y * s.y) * mapping_.ppu;
    it.flipX = sr->size.x * s.x < 0;
    it.flipY = sr->size.y * s.y < 0;
    const ArtInfo& art = arts_[sr->sprite];
    it.rot = art.upright ? 0.0f : o.rotation();
    if (it.w < 0.5f || it.h < 0.5f || it.color.a == 0) return false;
    const float pad = art.pad * std::min(it.w, it.h);
    const float hw = it.w / 2 + pad, hh = it.h / 2 + pad;
    const float r = it.rot * engine::kDegToRad;
    const float ex = std::fabs(std::cos(r)) * hw + std::fabs(std::sin(r)) * hh + 1;
    const float ey = std::fabs(std::sin(r)) * hw + std::fabs(std::cos(r)) * hh + 1;
    it.bounds = {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
    return it.bounds.overlaps(area_);
  }
  const engine::TextMesh* tm = o.text();
  if (!tm || tm->text.empty() || tm->color.a == 0) return false;
  const engine::Vec3 s = o.lossyScale();
  const engine::Vec3 pos = drawPosition(rt, o, alpha_, interpolated);
  const engine::Vec2 c = mapping_.toPixel(pos);
  it.color = tm->color;
  it.order = tm->order;
  it.cx = c.x;
  it.cy = c.y;
  it.w = std::fabs(s.x);
  it.h = std::fabs(s.y);
  it.text = &tm->text;
  it.fontPx = tm->fontSize * mapping_.ppu;
  // Measured once its size is known to be settled or not (update).
  const float reach = it.fontPx * std::max(it.w, it.h) * (2 + 0.4f * tm->text.size());
  it.bounds = {c.x - reach, c.y - reach, c.x + reach, c.y + reach};
  return it.fontPx * it.h >= 1;
}

WorldList::Key* WorldList::find(std::uint64_t serial, WorldItem::Kind kind) {
  const Key probe{serial, kind, 0};
  auto at = std::lower_bound(keys_.begin(), keys_.end(), probe,
                             [](const Key& a, const Key& b) { return byObject(a, b); });
  return at != keys_.end() && at->serial == serial && at->kind == kind ? &*at : nullptr;
}

WorldList::Place WorldList::placeKey(const WorldItem& it) {
  return {it.order, it.settled(), it.kind, it.seq, it.look};
}

std::size_t WorldList::placeOf(const WorldItem& it) const {
  // On the keys beside the order, not through its items: they stay in cache.
  const Place key = placeKey(it);
  return static_cast<std::size_t>(
      std::lower_bound(places_.begin(), places_.end(), key, Place::before) - places_.begin());
}

void WorldList::unlist(Slot& s) {
  if (!s.listed) return;
  const std::size_t at = placeOf(s.item);
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
  places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(at));
  low_ = std::min(low_, at);
  s.listed = false;
  if (s.item.inLayer) {
    s.item.inLayer = false;
    --inLayer_;
  }
}

void WorldList::list(Slot& s) {
  if (s.listed || s.item.hidden) return;
  const std::size_t at = placeOf(s.item);
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), &s.item);
  places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), placeKey(s.item));
  low_ = std::min(low_, at);
  s.listed = true;
}

void WorldList::touch(Slot& s) {
  if (s.seen == frame_) return;
  s.seen = frame_;
  seen_.push_back(s.index);
}

void WorldList::notePending(Slot& s) {
  if (s.pending || !cacheValid_) return;
  s.pending = true;
  pending_.push_back(s.index);
}

WorldList::Slot& WorldList::create(std::uint64_t serial, WorldItem::Kind kind) {
  if (free_.empty()) {
    slots_.emplace_back();
    slots_.back().index = static_cast<std::uint32_t>(slots_.size() - 1);
    free_.push_back(slots_.back().index);
  }
  Slot& s = slots_[free_.back()];
  free_.pop_back();
  // Its places in pending_ and seen_ stay (an item gone this frame).
  const std::uint32_t index = s.index;
  const bool pending = s.pending;
  const std::uint64_t seen = s.seen;
  s = Slot{};
  s.index = index;
  s.pending = pending;
  s.seen = seen;
  s.used = true;
  s.item.serial = serial;
  s.item.kind = kind;
  // An item gone and back before the layer was repainted: the layer still
  // shows it as it was.
  for (std::size_t i = 0; i < leftLayer_.size(); ++i)
    if (leftLayer_[i].serial == serial && leftLayer_[i].kind == kind) {
      s.painted = true;
      s.paintedBounds = leftLayer_[i].bounds;
      s.paintedLook = leftLayer_[i].look;
      leftLayer_.erase(leftLayer_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  const Key key{serial, kind, index};
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key,
                                [](const Key& a, const Key& b) { return byObject(a, b); }),
               key);
  return s;
}

void WorldList::remove(Slot& s) {
  unlist(s);
  WorldItem& it = s.item;
  if (!it.hidden) gone_.push_back({it.serial, it.kind, it.bounds});
  if (s.painted) leftLayer_.push_back({it.serial, it.kind, s.paintedBounds, s.paintedLook});
  if (arts_[it.sprite].frames > 1 && it.kind == WorldItem::Kind::Sprite && !it.hidden) --animating_;
  if (Key* k = find(it.serial, it.kind)) keys_.erase(keys_.begin() + (k - keys_.data()));
  s.used = false;
  s.live = false;
  free_.push_back(s.index);
}

void WorldList::removeObject(std::uint64_t serial) {
  for (auto kind : {WorldItem::Kind::Sprite, WorldItem::Kind::Text})
    if (Key* k = find(serial, kind)) remove(slots_[k->slot]);
}

void WorldList::update(Slot& s, WorldItem it, bool interpolated) {
  // `it` is this frame's; what the slot holds is the last frame's.
  const bool had = s.item.obj != nullptr;
  const WorldItem& was = s.item;
  it.wasThere = had && !was.hidden;
  it.before = it.wasThere ? was.bounds : PixelRect{};
  it.born = had ? was.born : now_;
  const ArtInfo& art = arts_[it.sprite];
  const bool animated = it.kind == WorldItem::Kind::Sprite && art.frames > 1;
  if (animated) {
    const int step = static_cast<int>((now_ - it.born) / std::max(art.frameSeconds, 1e-3f));
    it.frame = art.loops ? step % art.frames : std::min(step, art.frames - 1);
    it.hidden = !art.loops && step >= art.frames;
  }
  it.look = lookOf(it);
  constexpr int kSettle = WorldItem::kSettleFrames;
  it.stable = had && was.sameLook(it) ? std::min(was.stable + 1, kSettle) : 0;
  it.sizeStable = had && was.w == it.w && was.h == it.h ? std::min(was.sizeStable + 1, kSettle) : 0;
  if (it.kind == WorldItem::Kind::Text && measure_) {
    // As drawn (turns are not drawn), with pixels to spare for rounding.
    const engine::Vec2 size =
        measure_(*it.text, it.fontPx * it.h, it.color, it.sizeStable >= kSettle);
    const float hw = size.x * it.w / std::max(it.h, 1e-4f) / 2 + 2, hh = size.y / 2 + 2;
    it.bounds = {it.cx - hw, it.cy - hh, it.cx + hw, it.cy + hh};
  }
  const bool wasAnimating =
      had && was.kind == WorldItem::Kind::Sprite && arts_[was.sprite].frames > 1 && !was.hidden;
  animating_ += (animated && !it.hidden ? 1 : 0) - (wasAnimating ? 1 : 0);
  if (it.hidden && it.wasThere) playedOut_.push_back(&s.item);
  // Out of the drawing order while its place there changes.
  const bool moves =
      !s.listed || it.hidden || it.order != was.order || it.settled() != was.settled();
  const bool newLook = !had || it.look != was.look;
  if (moves) unlist(s);
  it.inLayer = s.item.inLayer;
  s.item = it; // `was` is this frame's from here on
  s.cx = it.cx;
  s.cy = it.cy;
  s.bounds = it.bounds;
  s.shaken = false;
  if (moves)
    list(s);
  else if (newLook) {
    const std::size_t at = placeOf(s.item);
    places_[at].look = s.item.look;
    lowLook_ = std::min(lowLook_, at);
  }
  s.live =
      interpolated || (animated && !it.hidden) || it.stable < kSettle || it.sizeStable < kSettle;
  if (s.painted || s.item.inLayer) notePending(s);
  touch(s);
}

void WorldList::lookAt(engine::Runtime& rt, const engine::GameObject& o) {
  const bool drawn = !o.isTemplate() && !o.removalRequested() && o.activeInHierarchy();
  for (auto kind : {WorldItem::Kind::Sprite, WorldItem::Kind::Text}) {
    WorldItem it;
    bool interpolated = false;
    const bool shown = drawn && fresh(rt, o, kind, it, interpolated);
    Key* k = find(o.serial(), kind);
    if (!shown) {
      if (k) remove(slots_[k->slot]);
      continue;
    }
    Slot& s = k ? slots_[k->slot] : create(o.serial(), kind);
    if (s.seen == frame_ && s.item.obj) continue; // looked at already this frame
    update(s, it, interpolated);
  }
}

void WorldList::lookAtAll(engine::Runtime& rt) {
  // Every drawable; items whose object is no longer one go.
  for (const engine::GameObject* o : rt.drawables()) lookAt(rt, *o);
  for (Slot& s : slots_)
    if (s.used && s.seen != frame_) remove(s);
}

void WorldList::lookAtChanges(engine::Runtime& rt) {
  for (const engine::Runtime::DrawChange& c : rt.drawChanges()) {
    if (c.object)
      lookAt(rt, *c.object);
    else
      removeObject(c.serial);
  }
}

void WorldList::lookAtLive(engine::Runtime& rt) {
  scratch_.assign(live_.begin(), live_.end());
  live_.clear();
  for (std::uint32_t i : scratch_) {
    Slot& s = slots_[i];
    if (s.used && s.live && s.seen != frame_) lookAt(rt, *s.item.obj);
  }
  for (std::uint32_t i : seen_)
    if (slots_[i].used && slots_[i].live) live_.push_back(i);
}

void WorldList::build(engine::Runtime& rt, const Letterbox& box) {
  ++frame_;
  refreshArt(rt);
  // What the last frame looked at was the last frame's picture: its before
  // is where it is.
  for (std::uint32_t i : seen_) {
    WorldItem& it = slots_[i].item;
    it.wasThere = slots_[i].used && !it.hidden;
    it.before = it.wasThere ? it.bounds : PixelRect{};
  }
  seen_.clear();
  gone_.clear();
  playedOut_.clear();
  now_ = rt.time();
  alpha_ = std::clamp(rt.interpolationAlpha(), 0.0f, 1.0f);
  const IRect& a = box.pixelArea();
  const PixelRect area{static_cast<float>(a.x), static_cast<float>(a.y),
                       static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h)};
  const PixelMapping m = PixelMapping::of(rt.camera(), box);
  lastShake_ = shake_;
  shake_ = m.shake;
  const bool kept = upkeep_ == Upkeep::Kept;
  bool whole = !kept || !built_ || !sameMapping(m, mapping_) || !sameRect(area, area_) ||
               rt.sceneLoads() != sceneLoads_;
  if (kept && (!rt.watchesDrawChanges(this) || rt.drawChangesLost())) {
    rt.watchDrawChanges(this);
    whole = true;
  }
  mapping_ = m;
  area_ = area;
  sceneLoads_ = rt.sceneLoads();
  built_ = true;
  low_ = lowLook_ = order_.size();
  const std::size_t cachedBefore = cached_;
  if (whole)
    lookAtAll(rt);
  else
    lookAtChanges(rt);
  if (kept) rt.clearDrawChanges();
  lookAtLive(rt);
  chooseCached(std::min(low_, cachedBefore));
  findDirty();
  // Over the layer: drawn off by the shake.
  if (shake_.x != lastShake_.x || shake_.y != lastShake_.y)
    for (std::size_t i = cached_; i < order_.size(); ++i) touch(slotOf(order_[i]));
  for (std::uint32_t i : seen_) placeShake(slots_[i]);
  sign();
  insertionSort(gone_, [](const Trace& x, const Trace& y) { return byObject(x, y); });
  insertionSort(playedOut_,
                [](const WorldItem* x, const WorldItem* y) { return byObject(*x, *y); });
}

void WorldList::placeShake(Slot& s) {
  // The layer is drawn off by the shake as a whole, so what stands still
  // stays in it; what is drawn on top of it moves with it.
  const bool off = s.listed && !s.item.inLayer && (shake_.x != 0 || shake_.y != 0);
  if (!off && !s.shaken) return;
  const engine::Vec2 by = off ? shake_ : engine::Vec2{};
  WorldItem& it = s.item;
  if (off) {
    it.cx = s.cx + by.x;
    it.cy = s.cy + by.y;
    it.bounds = {s.bounds.x0 + by.x, s.bounds.y0 + by.y, s.bounds.x1 + by.x, s.bounds.y1 + by.y};
  } else {
    it.cx = s.cx;
    it.cy = s.cy;
    it.bounds = s.bounds;
  }
  s.shaken = off;
}

void WorldList::chooseCached(std::size_t from) {
  // The layer lies under the interface: what draws over it is never cached.
  // The backdrop is, moving or not: its slow steps repaint small rects of
  // the layer instead of leaving everything above it uncached.
  auto fits = [](const WorldItem& it) {
    return (it.settled() ||
            (it.kind == WorldItem::Kind::Sprite && it.order <= engine::kBackdropOrder)) &&
           it.order < engine::kOverInterfaceOrder;
  };
  // Before `from` nothing changed and all was in the layer; after it, the
  // run goes on as far as it fits, and what it no longer reaches leaves.
  std::size_t beyond = inLayer_ - from; // in the layer at `from` or later
  bool run = true;
  cached_ = from;
  for (std::size_t i = from; i < order_.size() && (run || beyond > 0); ++i) {
    Slot& s = slotOf(order_[i]);
    run = run && fits(s.item);
    if (s.item.inLayer) --beyond;
    if (run) cached_ = i + 1;
    if (s.item.inLayer == run) continue;
    s.item.inLayer = run;
    inLayer_ = run ? inLayer_ + 1 : inLayer_ - 1;
    notePending(s);
    touch(s);
  }
}

std::size_t WorldList::overInterfaceStart() const {
  std::size_t i = order_.size();
  while (i > cached_ && order_[i - 1]->order >= engine::kOverInterfaceOrder) --i;
  return i;
}

void WorldList::findDirty() {
  dirty_.clear();
  full_ = !cacheValid_;
  if (full_) return;
  // What joined the layer, left it or changed in it since it was painted.
  changes_.clear();
  for (std::uint32_t i : pending_) {
    const Slot& s = slots_[i];
    if (!s.used) continue;
    const WorldItem& it = s.item;
    if (s.painted && !it.inLayer) {
      changes_.push_back({it.serial, it.kind, s.paintedBounds});
    } else if (!s.painted && it.inLayer) {
      changes_.push_back({it.serial, it.kind, s.bounds});
    } else if (s.painted && s.paintedLook != it.look) {
      PixelRect r = s.paintedBounds;
      r.unite(s.bounds);
      changes_.push_back({it.serial, it.kind, r});
    }
  }
  changes_.insert(changes_.end(), leftLayer_.begin(), leftLayer_.end());
  insertionSort(changes_, [](const Trace& x, const Trace& y) { return byObject(x, y); });
  for (const Trace& t : changes_) dirty_.push_back(t.bounds);
  // Merge overlapping rects until none overlap; many small ones or most of
  // the screen make a full repaint cheaper.
  const float area = mergeOverlapping(dirty_);
  if (dirty_.size() > 48 || area > area_.area() * 0.6f) {
    full_ = true;
    dirty_.clear();
  }
}

void WorldList::cacheRepainted() {
  auto paint = [](Slot& s) {
    s.painted = s.item.inLayer;
    s.paintedLook = s.item.look;
    s.paintedBounds = s.bounds;
  };
  if (full_) {
    for (Slot& s : slots_)
      if (s.used) paint(s);
  } else {
    for (std::uint32_t i : pending_)
      if (slots_[i].used) paint(slots_[i]);
  }
  for (std::uint32_t i : pending_) slots_[i].pending = false;
  pending_.clear();
  leftLayer_.clear();
  cacheValid_ = true;
  full_ = false;
  dirty_.clear();
}

void WorldList::sign() {
  // The hash runs along the drawing order: only from the first change on
  // is it taken again.
  const std::size_t from = std::min(low_, lowLook_);
  chain_.resize(order_.size());
  std::uint64_t h = 0xcbf29ce484222325ull;
  if (from > 0 && from <= order_.size()) h = chain_[from - 1];
  for (std::size_t i = from; i < order_.size(); ++i) chain_[i] = h = mixHash(h, places_[i].look);
  if (!order_.empty()) h = chain_.back();
  h = mixHash(h, bits(shake_.x) ^ (bits(shake_.y) << 32));
  signature_ = mixHash(h, order_.size());
}

void WorldList::changedRects(std::vector<PixelRect>& out) const {
  for (std::size_t i = cached_; i < order_.size(); ++i) {
    const WorldItem& it = *order_[i];
    if (it.stable > 0) continue; // as in the last frame: redrawn only where others change
    out.push_back(it.bounds);
    if (it.wasThere) out.push_back(it.before);
  }
  // Gone, played out, or now in the cached layer (whose own repaint covers
  // only what the layer shows, not what was drawn over it).
  for (const Trace& t : gone_) out.push_back(t.bounds);
  for (const WorldItem* it : playedOut_) out.push_back(it->before);
}

} // namespace platform
