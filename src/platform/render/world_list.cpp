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

bool sameKey(const WorldItem& a, const WorldItem& b) {
  return a.serial == b.serial && a.kind == b.kind;
}

// The list comes out of the object list nearly in order (removals swap a
// few objects): an insertion sort is cheaper than a full sort, and keeps
// equal keys in order.
void sortByObject(std::vector<WorldItem>& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (!byObject(items[i], items[i - 1])) continue;
    WorldItem moving = items[i];
    std::size_t j = i;
    for (; j > 0 && byObject(moving, items[j - 1]); --j) items[j] = items[j - 1];
    items[j] = moving;
  }
}

// Where code moved a body since the last physics step, the step's pose is
// stale: draw it where it is. Otherwise blend between the last two steps.
engine::Vec3 drawPosition(engine::Runtime& rt, const engine::GameObject& o, float alpha) {
  const engine::Vec3 pos = o.position();
  for (const engine::GameObject* p = &o; p; p = p->parent()) {
    const engine::RigidBody* body = p->body();
    if (!body || !body->interpolate()) continue;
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

} // namespace

WorldList::WorldList() {
  cur_.reserve(1024);
  prev_.reserve(1024);
  order_.reserve(1024);
  cache_.reserve(1024);
  nextCache_.reserve(1024);
  dirty_.reserve(64);
  gone_.reserve(64);
}

void WorldList::refreshArt(const engine::Runtime& rt) {
  // Sprite names only ever grow; look up the new ones.
  for (std::size_t id = arts_.size(); id < rt.spriteCount(); ++id)
    arts_.push_back(id == 0 ? ArtInfo{}
                            : artInfo(rt.spriteName(static_cast<engine::SpriteId>(id))));
}

void WorldList::add(engine::Runtime& rt, const engine::GameObject& o, const PixelMapping& m,
                    std::uint32_t seq) {
  const engine::Vec3 pos = drawPosition(rt, o, alpha_);
  const engine::Vec3 s = o.lossyScale();
  if (const engine::SpriteRenderer* sr = o.sprite();
      sr && sr->sprite != engine::kNoSprite && sr->sprite < arts_.size()) {
    const engine::Vec2 c = m.toPixel({pos.x + sr->offset.x, pos.y + sr->offset.y, pos.z});
    WorldItem it;
    it.obj = &o;
    it.serial = o.serial();
    it.sprite = sr->sprite;
    it.color = sr->color;
    it.order = sr->order;
    it.seq = seq;
    it.cx = c.x;
    it.cy = c.y;
    it.w = std::fabs(sr->size.x * s.x) * m.ppu;
    it.h = std::fabs(sr->size.y * s.y) * m.ppu;
    it.flipX = sr->size.x * s.x < 0;
    it.flipY = sr->size.y * s.y < 0;
    const ArtInfo& art = arts_[sr->sprite];
    it.rot = art.upright ? 0.0f : o.rotation();
    if (it.w >= 0.5f && it.h >= 0.5f && it.color.a > 0) {
      const float pad = art.pad * std::min(it.w, it.h);
      const float hw = it.w / 2 + pad, hh = it.h / 2 + pad;
      const float r = it.rot * engine::kDegToRad;
      const float ex = std::fabs(std::cos(r)) * hw + std::fabs(std::sin(r)) * hh + 1;
      const float ey = std::fabs(std::sin(r)) * hw + std::fabs(std::cos(r)) * hh + 1;
      it.bounds = {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
      if (it.bounds.overlaps(area_)) cur_.push_back(it);
    }
  }
  if (const engine::TextMesh* tm = o.text(); tm && !tm->text.empty() && tm->color.a > 0) {
    const engine::Vec2 c = m.toPixel(pos);
    WorldItem it;
    it.obj = &o;
    it.serial = o.serial();
    it.kind = WorldItem::Kind::Text;
    it.color = tm->color;
    it.order = tm->order;
    it.seq = seq;
    it.cx = c.x;
    it.cy = c.y;
    it.w = std::fabs(s.x);
    it.h = std::fabs(s.y);
    it.text = &tm->text;
    it.fontPx = tm->fontSize * m.ppu;
    // Measured once its size is known to be settled or not (carryOver).
    const float reach = it.fontPx * std::max(it.w, it.h) * (2 + 0.4f * tm->text.size());
    it.bounds = {c.x - reach, c.y - reach, c.x + reach, c.y + reach};
    if (it.fontPx * it.h >= 1) cur_.push_back(it);
  }
}

void WorldList::shakeUncached() {
  // The layer is drawn off by the shake as a whole, so what stands still
  // stays in it; what is drawn on top of it moves with it.
  if (shake_.x == 0 && shake_.y == 0) return;
  for (std::size_t i = cached_; i < order_.size(); ++i) {
    auto& it = const_cast<WorldItem&>(*order_[i]); // order_ points into cur_, which this list owns
    it.cx += shake_.x;
    it.cy += shake_.y;
    const PixelRect& b = it.bounds;
    it.bounds = {b.x0 + shake_.x, b.y0 + shake_.y, b.x1 + shake_.x, b.y1 + shake_.y};
  }
}

void WorldList::build(engine::Runtime& rt, const Letterbox& box) {
  refreshArt(rt);
  std::swap(prev_, cur_);
  cur_.clear();
  now_ = rt.time();
  alpha_ = std::clamp(rt.interpolationAlpha(), 0.0f, 1.0f);
  const IRect& a = box.pixelArea();
  area_ = {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.x + a.w),
           static_cast<float>(a.y + a.h)};
  const PixelMapping m = PixelMapping::of(rt.camera(), box);
  shake_ = m.shake;
  // Only what carries a sprite or a text: widgets and plain objects cost nothing here.
  const auto& drawables = rt.drawables();
  for (std::size_t i = 0; i < drawables.size(); ++i) {
    const engine::GameObject& o = *drawables[i];
    if (o.isTemplate() || o.removalRequested() || !o.activeInHierarchy()) continue;
    add(rt, o, m, static_cast<std::uint32_t>(i));
  }
  sortByObject(cur_);
  carryOver();
  order_.clear();
  for (const WorldItem& it : cur_)
    if (!it.hidden) order_.push_back(&it);
  std::sort(order_.begin(), order_.end(), [](const WorldItem* a, const WorldItem* b) {
    if (a->order != b->order) return a->order < b->order;
    if (a->settled() != b->settled()) return a->settled(); // ties favour the cached layer
    if (a->seq != b->seq) return a->seq < b->seq;
    return a->kind < b->kind;
  });
  chooseCached();
  findDirty();
  shakeUncached();
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const WorldItem* it : order_) h = mixHash(h, it->look);
  h = mixHash(h, bits(shake_.x) ^ (bits(shake_.y) << 32));
  signature_ = mixHash(h, order_.size());
}

void WorldList::carryOver() {
  // Both lists are sorted by object: walk them together.
  std::size_t j = 0;
  animating_ = false;
  gone_.clear();
  for (WorldItem& it : cur_) {
    while (j < prev_.size() && byObject(prev_[j], it)) {
      if (!prev_[j].hidden) gone_.push_back(prev_[j].bounds);
      ++j;
    }
    const WorldItem* before = j < prev_.size() && sameKey(prev_[j], it) ? &prev_[j] : nullptr;
    it.wasThere = before && !before->hidden;
    if (it.wasThere) it.before = before->bounds;
    it.born = before ? before->born : now_;
    const ArtInfo& art = arts_[it.sprite];
    if (it.kind == WorldItem::Kind::Sprite && art.frames > 1) {
      const int step = static_cast<int>((now_ - it.born) / std::max(art.frameSeconds, 1e-3f));
      it.frame = art.loops ? step % art.frames : std::min(step, art.frames - 1);
      it.hidden = !art.loops && step >= art.frames;
      if (!it.hidden) animating_ = true;
    }
    it.look = lookOf(it);
    it.stable = before && before->sameLook(it) ? before->stable + 1 : 0;
    it.sizeStable = before && before->w == it.w && before->h == it.h ? before->sizeStable + 1 : 0;
    if (it.kind == WorldItem::Kind::Text && measure_) {
      // As drawn (turns are not drawn), with pixels to spare for rounding.
      const engine::Vec2 size =
          measure_(*it.text, it.fontPx * it.h, it.color, it.sizeStable >= WorldItem::kSettleFrames);
      const float hw = size.x * it.w / std::max(it.h, 1e-4f) / 2 + 2, hh = size.y / 2 + 2;
      it.bounds = {it.cx - hw, it.cy - hh, it.cx + hw, it.cy + hh};
    }
    if (before) ++j;
  }
  for (; j < prev_.size(); ++j)
    if (!prev_[j].hidden) gone_.push_back(prev_[j].bounds);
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
  out.insert(out.end(), gone_.begin(), gone_.end());
  for (const WorldItem& it : cur_)
    if (it.hidden && it.wasThere) out.push_back(it.before);
}

void WorldList::chooseCached() {
  cached_ = 0;
  // The layer lies under the interface: what draws over it is never cached.
  // The backdrop is, moving or not: its slow steps repaint small rects of
  // the layer instead of leaving everything above it uncached.
  auto inLayer = [](const WorldItem& it) {
    return (it.settled() ||
            (it.kind == WorldItem::Kind::Sprite && it.order <= engine::kBackdropOrder)) &&
           it.order < engine::kOverInterfaceOrder;
  };
  while (cached_ < order_.size() && inLayer(*order_[cached_])) ++cached_;
  // order_ points into cur_, which this list owns.
  for (WorldItem& it : cur_) it.inLayer = false;
  for (std::size_t i = 0; i < cached_; ++i) const_cast<WorldItem*>(order_[i])->inLayer = true;
}

std::size_t WorldList::overInterfaceStart() const {
  std::size_t i = order_.size();
  while (i > cached_ && order_[i - 1]->order >= engine::kOverInterfaceOrder) --i;
  return i;
}

void WorldList::findDirty() {
  // cur_ is sorted by object, so the layer's entries come out in that order.
  nextCache_.clear();
  for (const WorldItem& it : cur_)
    if (it.inLayer) nextCache_.push_back({it.serial, it.kind, it.look, it.bounds});
  dirty_.clear();
  full_ = !cacheValid_;
  if (full_) return;
  std::size_t i = 0, j = 0;
  while (i < cache_.size() || j < nextCache_.size()) {
    if (j == nextCache_.size() || (i < cache_.size() && byObject(cache_[i], nextCache_[j]))) {
      dirty_.push_back(cache_[i++].bounds); // left the layer
    } else if (i == cache_.size() || byObject(nextCache_[j], cache_[i])) {
      dirty_.push_back(nextCache_[j++].bounds); // joined it
    } else {
      if (cache_[i].look != nextCache_[j].look) {
        PixelRect r = cache_[i].bounds;
        r.unite(nextCache_[j].bounds);
        dirty_.push_back(r);
      }
      ++i;
      ++j;
    }
  }
  // Merge overlapping rects until none overlap; many small ones or most of
  // the screen make a full repaint cheaper.
  const float area = mergeOverlapping(dirty_);
  if (dirty_.size() > 48 || area > area_.area() * 0.6f) {
    full_ = true;
    dirty_.clear();
  }
}

void WorldList::cacheRepainted() {
  std::swap(cache_, nextCache_);
  cacheValid_ = true;
  full_ = false;
  dirty_.clear();
}

} // namespace platform
