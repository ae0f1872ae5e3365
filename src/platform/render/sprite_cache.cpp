/*
 * Keeps painted sprites as premultiplied images, told apart by id, size, turn step, frame, region
 * and tint. A lookup seeks that exact painting, then may borrow one of another size, and only then
 * paints. A new image goes through add, which trims it, counts its pixels and drops old ones past
 * the budget. Bulk work is split in two: paintAhead touches no cache member and can run elsewhere,
 * then adopt stores its results. The cache takes no lock, and a returned SpriteArt reference holds
 * only until images are next added or dropped.
 */
#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "platform/compositor/pixel_math.h"

namespace platform {
namespace {

constexpr int kRotationSteps = 64; // a turned sprite is painted every 5.6 degrees

// The margins of an image that show nothing (the reach of a glow, a
// shadow or a trail past what it lights): cut alike from both sides, so
// that the image keeps its centre (a turned draw turns it about it), with
// a pixel of them kept for a scaled draw to fade into. The interface's
// art is kept whole: its bars and fills are cut from the painted rect.
struct Trim {
  // Pixels to cut from each side, so an image loses 2 * x columns and 2 * y rows.
  int x = 0, y = 0;
};

Trim transparentMargins(const compositor::Image& image) {
  const int w = image.width(), h = image.height();
  const std::uint32_t* px = image.pixels().data();
  // Both start at the full size, past any real margin, so that the first row with ink sets them.
  int top = h, left = w;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * w;
    int x = 0;
    while (x < w && row[x] == 0) ++x;
    if (x == w) continue;
    top = std::min(top, y);
    int right = w - 1;
    while (row[right] == 0) --right;
    // The narrower side margin of all rows counts. In a row of 10 with ink from 3 to 7 the margins
    // are 3 and 2, so left becomes 2 and one column is cut from each side.
    left = std::min({left, x, w - 1 - right});
  }
  // No ink at all: nothing is cut, and the blank image keeps its size.
  if (top == h) return {};
  int bottom = 0;
  for (int y = h - 1; y >= 0 && bottom == 0; --y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * w;
    if (std::any_of(row, row + w, [](std::uint32_t p) { return p != 0; })) bottom = h - 1 - y;
  }
  return {std::max(0, left - 1), std::max(0, std::min(top, bottom) - 1)};
}

// Copies the middle of the image into a smaller one. The cut must leave at least one pixel each
// way; transparentMargins sees to that, as the smaller of two opposite margins is less than half
// the side.
compositor::Image trimmed(const compositor::Image& image, Trim t) {
  compositor::Image out(image.width() - 2 * t.x, image.height() - 2 * t.y);
  const compositor::Canvas to = out.canvas();
  for (int y = 0; y < to.h; ++y) {
    const std::uint32_t* from = image.view().row(y + t.y) + t.x;
    std::copy(from, from + to.w, to.row(y));
  }
  return out;
}

} // namespace

// Snaps only when both sides are less than a pixel off; otherwise the area stays fractional and is
// resampled. The size difference is split evenly before rounding: a 40 pixel image asked for at x
// 10, width 40.5, lands at round(10.25) = 10.
PlacedArea onPixels(float x, float y, float w, float h, int texW, int texH) {
  const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
  if (std::fabs(w - tw) >= 1 || std::fabs(h - th) >= 1) return {x, y, w, h, false};
  return {std::round(x + (w - tw) / 2), std::round(y + (h - th) / 2), tw, th, true};
}

// The full bitmap, not the kept image, is centred on (cx, cy), and the image is then set at its
// scaled offset in it. Art painted for 100 with fullW 120, offX 10 and texW 100, drawn 50 wide at
// cx 200: the scale is 0.5, the bitmap starts at 170 and the image at 175, 50 wide.
PlacedArea placeArt(const SpriteArt& t, float cx, float cy, float w, float h) {
  // An empty SpriteArt has a painted rect of 0 x 0; the floor of 1 avoids a division by zero.
  const float sx = w / std::max(t.artW, 1.0f), sy = h / std::max(t.artH, 1.0f);
  const float x0 = cx - static_cast<float>(t.fullW) * sx / 2,
              y0 = cy - static_cast<float>(t.fullH) * sy / 2;
  return onPixels(x0 + static_cast<float>(t.offX) * sx, y0 + static_cast<float>(t.offY) * sy,
                  static_cast<float>(t.texW) * sx, static_cast<float>(t.texH) * sy, t.texW, t.texH);
}

// Drops the borrowed sizes still waiting to be painted as well. The count of paintings and the
// frame number run on.
void SpriteCache::clear() {
  byId_.clear();
  wanted_.clear();
  masters_.clear();
  pixels_ = 0;
}

void SpriteCache::forgetUnusedSince(std::uint64_t since) {
  for (auto& list : byId_) {
    // The predicate runs exactly once per variant, so it can also take the dropped pixels off the
    // total. An image last used in frame `since` itself is kept.
    std::erase_if(list, [&](const Variant& v) {
      if (v.used >= since) return false;
      pixels_ -= static_cast<std::size_t>(v.art.texW) * v.art.texH;
      return true;
    });
    // Erasing shifts the survivors to other slots, and each art points at the image in its own
    // slot.
    for (Variant& x : list) x.art.image = &x.image;
  }
  std::erase_if(masters_, [&](const Master& m) { return m.used < since; });
}

std::size_t SpriteCache::imageCount() const {
  std::size_t n = 0;
  for (const auto& list : byId_) n += list.size();
  return n;
}

// Taking off the floor brings any angle, negative too, into one turn: -90 degrees gives 0.75 * 64
// = step 48. Close to a full turn the rounding reaches 64 (359 degrees gives 63.8), which the
// remainder folds back to step 0.
int SpriteCache::rotationStep(float degrees) {
  const float turns = degrees / 360.0f;
  const int step = static_cast<int>(std::lround((turns - std::floor(turns)) * kRotationSteps));
  return step % kRotationSteps;
}

// Rounding lets sizes less than a pixel apart share a painting: 31.6 and 32.4 both become 32. A
// side is at least 1, which also keeps nearest from dividing by zero.
SpriteCache::Key SpriteCache::keyOf(float w, float h, float degrees, ArtRegion region,
                                    std::uint32_t tint) {
  return {std::max(1, static_cast<int>(std::lround(w))),
          std::max(1, static_cast<int>(std::lround(h))), rotationStep(degrees), region, tint};
}

// Paints at the angle of the step, not the one asked for, so that a key stands for one painting
// whichever angle led to it.
paint::Bitmap SpriteCache::paintFor(std::string_view name, const Key& k, int frame) {
  const float degrees = static_cast<float>(k.rot) * 360.0f / kRotationSteps;
  return paintArt(name, static_cast<float>(k.w), static_cast<float>(k.h), degrees, frame, k.region);
}

// `stride` is the distance between rows of `out` in pixels. paintAhead passes the width of the
// whole job and a pointer to the band's first row, so a band lands in its place.
void SpriteCache::toPremultiplied(const paint::Bitmap& bm, std::uint32_t* out, int stride,
                                  std::uint32_t tint) {
  // The bitmap is premultiplied already: its pixels are packed as they are
  // (light may keep a channel above its alpha, which the compositor's
  // light adds as painted). A tint multiplies the colour channels.
  const std::uint32_t k[3] = {(tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF};
  const bool tinted = tint != kNoTint;
  const auto& px = bm.pixels();
  for (int y = 0; y < bm.height(); ++y) {
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * stride;
    const auto* in = px.data() + static_cast<std::size_t>(y) * bm.width();
    for (int x = 0; x < bm.width(); ++x) {
      const auto& p = in[x];
      std::uint32_t r = p[0], g = p[1], b = p[2];
      if (tinted) {
        r = compositor::mul255(r, k[0]);
        g = compositor::mul255(g, k[1]);
        b = compositor::mul255(b, k[2]);
      }
      row[x] = compositor::pixel(p[3], r, g, b);
    }
  }
}

// Tells a missing painting by null. The pointer leads into the id's list and is good only until
// that list changes.
SpriteCache::Variant* SpriteCache::findExact(std::uint32_t id, const Key& k, int frame) {
  if (id >= byId_.size()) return nullptr;
  for (Variant& v : byId_[id])
    if (v.key.w == k.w && v.key.h == k.h && v.key.rot == k.rot && v.frame == frame &&
        v.key.tint == k.tint && v.key.sameRegion(k.region))
      return &v;
  return nullptr;
}

const SpriteCache::Variant* SpriteCache::findExact(std::uint32_t id, const Key& k,
                                                   int frame) const {
  // The other overload changes nothing itself, so casting the const away here is harmless.
  return const_cast<SpriteCache*>(this)->findExact(id, k, frame);
}

bool SpriteCache::has(std::uint32_t id, float w, float h, float degrees, int frame,
                      ArtRegion region, std::uint32_t tint) const {
  // Asking does not mark the image as used, so it does not keep it from being evicted.
  return findExact(id, keyOf(w, h, degrees, region, tint), frame) != nullptr;
}

// Does not look for an equal key: callers check with findExact first, or the same painting would
// be held and counted twice.
const SpriteArt& SpriteCache::add(std::uint32_t id, std::string_view name, const Key& k, int frame,
                                  compositor::Image image) {
  // The list grows to the highest id, hence the small ids. Growing moves the inner vectors but not
  // their buffers, so the image pointers of other sprites still hold.
  if (id >= byId_.size()) byId_.resize(id + 1);
  ++painted_;

  Variant v;
  const Trim cut = name.starts_with("ui/") ? Trim{} : transparentMargins(image);
  // Read before the image is moved from on the next line; a whole painting's full size and the
  // watcher need the size before the cut.
  const int paintedW = image.width(), paintedH = image.height();
  v.image = cut.x > 0 || cut.y > 0 ? trimmed(image, cut) : std::move(image);
  SpriteArt& t = v.art;
  t.texW = v.image.width();
  t.texH = v.image.height();
  t.artW = static_cast<float>(k.w);
  t.artH = static_cast<float>(k.h);
  t.additive = artInfo(name).additive;
  // Gives the size of the whole bitmap, which a region's own image cannot tell. A whole painting
  // replaces it below with the size it really came out at.
  artBitmapSize(name, t.artW, t.artH, static_cast<float>(k.rot) * 360.0f / kRotationSteps, t.fullW,
                t.fullH);
  if (k.region.w > 0 && k.region.h > 0) {
    t.offX = k.region.x;
    t.offY = k.region.y;
  } else {
    t.fullW = paintedW;
    t.fullH = paintedH;
  }
  // The cut moves the image's corner inwards: a region at x 100 that loses 4 columns a side lies
  // at 104.
  t.offX += cut.x;
  t.offY += cut.y;
  pixels_ += static_cast<std::size_t>(t.texW) * t.texH;
  if (watcher_) watcher_(name, paintedW, paintedH, k.rot, frame);
  v.key = k;
  v.frame = frame;
  v.used = frame_;
  auto& list = byId_[id];
  list.push_back(std::move(v));
  // The images moved with their variants: point at them where they live.
  for (Variant& x : list) x.art.image = &x.image;
  if (pixels_ > budget_) evict(); // never what this frame used: the new one stays
  // Eviction may have moved the new variant to another slot, so it is looked up afresh rather than
  // taken from the back of the list.
  if (Variant* made = findExact(id, k, frame)) return made->art;
  return missing_;
}

std::vector<PaintedArt> SpriteCache::paintAhead(const std::vector<Request>& requests,
                                                std::size_t threads) {
  std::vector<PaintedArt> jobs;
  std::vector<std::uint32_t> tints;
  for (const Request& r : requests) {
    const Key k = keyOf(r.w, r.h, r.degrees, r.region, r.tint);
    bool queued = false;
    // Requests that round to the same key become one job, so no painting is made twice. `tints`
    // runs parallel to `jobs` and holds each job's tint until the end.
    for (std::size_t i = 0; i < jobs.size() && !queued; ++i) {
      const PaintedArt& j = jobs[i];
      queued = j.id == r.id && j.w == k.w && j.h == k.h && j.rot == k.rot && j.frame == r.frame &&
               k.sameRegion(j.region) && tints[i] == r.tint;
    }
    if (!queued) {
      jobs.push_back({r.id, std::string(r.name), k.w, k.h, k.rot, r.frame, k.region, {}, 0, 0});
      tints.push_back(r.tint);
    }
  }
  // Big upright sprites are painted in bands (each its own region of the
  // bitmap), so that no one painting holds the others up; the bands of
  // soft art share its small painting.
  struct Band {
    std::size_t job;
    ArtRegion region; // of the job's whole bitmap
    int row;          // where it lands in the job's pixels
  };
  constexpr int kBandPixels = 1 << 15;
  std::vector<Band> bands;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    PaintedArt& j = jobs[i];
    ArtRegion whole = j.region;
    if (whole.w <= 0 || whole.h <= 0) {
      whole = {0, 0, 0, 0};
      artBitmapSize(j.name, static_cast<float>(j.w), static_cast<float>(j.h),
                    static_cast<float>(j.rot) * 360.0f / kRotationSteps, whole.w, whole.h);
    }
    j.texW = whole.w;
    j.texH = whole.h;
    // Sized in full before any thread starts, as the threads write through pointers into it. It
    // starts out all zero, so a band that gets skipped stays transparent.
    j.argb.resize(static_cast<std::size_t>(whole.w) * static_cast<std::size_t>(whole.h));
    const bool banded = j.rot == 0;
    // A band holds about 32768 pixels: a 512 x 512 sprite gets 64 rows a band and so 8 bands. A
    // turned sprite is one band of its full height.
    const int rows = banded ? std::max(1, kBandPixels / std::max(whole.w, 1)) : whole.h;
    for (int y = 0; y < whole.h; y += rows)
      bands.push_back({i, {whole.x, whole.y + y, whole.w, std::min(rows, whole.h - y)}, y});
  }
  // On every core: the first frame needs all of its art at once.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < bands.size();) {
      const Band& b = bands[i];
      PaintedArt& j = jobs[b.job];
      // A band that is the whole bitmap is painted with an empty region, just as get would paint
      // it.
      const bool all = b.region.x == 0 && b.region.y == 0 && b.region.w == j.texW &&
                       b.region.h == j.texH && j.region.w <= 0;
      const paint::Bitmap bm =
          paintFor(j.name, {j.w, j.h, j.rot, all ? ArtRegion{} : b.region}, j.frame);
      // Only a bitmap of the band's exact size fits its rows; another would spill into the next
      // band or past the buffer.
      if (bm.width() != b.region.w || bm.height() != b.region.h) continue;
      toPremultiplied(
          bm, j.argb.data() + static_cast<std::size_t>(b.row) * static_cast<std::size_t>(j.texW),
          j.texW, tints[b.job]);
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; at least 1 keeps the subtraction
  // below from wrapping.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // The calling thread works too, hence one less than the cores and the limit. With 10 bands, 8
  // cores and 8 threads there are min(5, 7, 7) = 5 helpers; a single band starts none.
  const std::size_t helpers = std::min<std::size_t>({bands.size() / 2, cores - 1, threads - 1});
  std::vector<std::thread> pool;
  for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i].tint = tints[i];
  return jobs;
}

// Empty paintings and those the cache has got in the meantime are left out. The rest count as used
// in this frame, so they do not evict each other, even if together they exceed the budget.
void SpriteCache::adopt(std::vector<PaintedArt>& painted) {
  for (PaintedArt& p : painted) {
    const Key k{p.w, p.h, p.rot, p.region, p.tint};
    if (p.argb.empty() || findExact(p.id, k, p.frame)) continue;
    // The pixels move over: a level's art is never held twice.
    add(p.id, p.name, k, p.frame, compositor::Image(p.texW, p.texH, std::move(p.argb)));
  }
  painted.clear();
}

void SpriteCache::prepaint(const std::vector<Request>& requests) {
  std::vector<Request> missing;
  for (const Request& r : requests)
    if (!findExact(r.id, keyOf(r.w, r.h, r.degrees, r.region, r.tint), r.frame))
      missing.push_back(r);
  // Returns before any thread is started when everything is there.
  if (missing.empty()) return;
  auto painted = paintAhead(missing);
  adopt(painted);
}

const SpriteArt& SpriteCache::get(std::uint32_t id, std::string_view name, float wf, float hf,
                                  float degrees, int frame, bool exact, ArtRegion region,
                                  std::uint32_t tint) {
  const Key k = keyOf(wf, hf, degrees, region, tint);
  if (Variant* v = findExact(id, k, frame)) {
    v->used = frame_;
    return v->art;
  }
  // Borrow a whole painting of this sprite within a factor of two; in
  // play, any painting of it, and paint the size asked for later.
  const bool borrow = !exact || (inPlay_ && k.region.w <= 0);
  // A region is never borrowed for in an exact request. An inexact one takes only paintings from
  // half to twice the size, and is painted here if there is none.
  if (borrow)
    if (Variant* best = nearest(id, k, frame, exact ? 1e9f : 2.0f)) {
      best->used = frame_;
      // Noted once per size, frame, tint and angle. When the list is full the size is simply not
      // noted, and a later draw can ask again. The request keeps only a view of the name, so the
      // name must outlive the wait.
      if (exact && wanted_.size() < kMaxWanted &&
          std::none_of(wanted_.begin(), wanted_.end(), [&](const Request& r) {
            return r.id == id && keyOf(r.w, r.h, r.degrees, r.region, r.tint).w == k.w &&
                   keyOf(r.w, r.h, r.degrees, r.region, r.tint).h == k.h && r.frame == frame &&
                   r.tint == tint && r.degrees == degrees;
          }))
        wanted_.push_back({id, name, wf, hf, degrees, frame, region, tint});
      return best->art;
    }
  paint::Bitmap bm;
  // A turned whole sprite is made by turning its upright master, so a spin paints the art once
  // rather than for each step. The tint comes after, as masters are kept untinted.
  if (k.rot != 0 && k.region.w <= 0) {
    int w = 0, h = 0;
    const float turn = static_cast<float>(k.rot) * 360.0f / kRotationSteps;
    artBitmapSize(name, static_cast<float>(k.w), static_cast<float>(k.h), turn, w, h);
    bm = paint::turned(master(id, name, k, frame), turn, w, h);
  } else {
    bm = paintFor(name, k, frame);
  }
  compositor::Image image(bm.width(), bm.height());
  toPremultiplied(bm, image.canvas().pixels, bm.width(), k.tint);
  return add(id, name, k, frame, std::move(image));
}

// Only whole paintings of the same step, frame and tint qualify, since scaling can change nothing
// but the size.
SpriteCache::Variant* SpriteCache::nearest(std::uint32_t id, const Key& k, int frame, float limit) {
  if (id >= byId_.size()) return nullptr;
  // Preferring to scale down.
  Variant* best = nullptr;
  float bestCost = 1e9f;
  for (Variant& v : byId_[id]) {
    if (v.key.rot != k.rot || v.frame != frame || v.key.region.w > 0 || v.key.tint != k.tint)
      continue;
    const float rx = static_cast<float>(v.key.w) / static_cast<float>(k.w);
    const float ry = static_cast<float>(v.key.h) / static_cast<float>(k.h);
    if (rx < 1 / limit || rx > limit || ry < 1 / limit || ry > limit) continue;
    // The logarithms make half and double the size equally far, and enlarging costs 0.3 more.
    // Asked for 100 x 100, a painting of 90 costs 0.21 + 0.3 = 0.51 and one of 125 costs 0.45, so
    // the larger is scaled down.
    const float cost =
        std::fabs(std::log(rx)) + std::fabs(std::log(ry)) + (rx < 1 || ry < 1 ? 0.3f : 0);
    if (cost < bestCost) {
      bestCost = cost;
      best = &v;
    }
  }
  return best;
}

void SpriteCache::takeWanted(std::vector<Request>& out) {
  out.insert(out.end(), wanted_.begin(), wanted_.end());
  wanted_.clear();
}

void SpriteCache::paintWanted() {
  if (wanted_.empty()) return;
  std::vector<Request> wanted;
  // The swapped-in vector has the full capacity already, so noting sizes in play does not
  // allocate.
  wanted.reserve(kMaxWanted);
  std::swap(wanted, wanted_);
  const bool play = std::exchange(inPlay_, false);
  prepaint(wanted);
  inPlay_ = play;
}

// Turn and tint are not compared: one upright painting serves all steps and colours. The reference
// holds until the next master is added or dropped, so get uses it at once.
const paint::Bitmap& SpriteCache::master(std::uint32_t id, std::string_view name, const Key& k,
                                         int frame) {
  for (Master& m : masters_)
    if (m.id == id && m.w == k.w && m.h == k.h && m.frame == frame) {
      m.used = frame_;
      return m.bitmap;
    }
  if (masters_.size() >= kMaxMasters) {
    auto oldest =
        std::min_element(masters_.begin(), masters_.end(),
                         [](const Master& a, const Master& b) { return a.used < b.used; });
    masters_.erase(oldest);
  }
  const Key upright{k.w, k.h, 0, {}, kNoTint};
  masters_.push_back({id, k.w, k.h, frame, paintFor(name, upright, frame), frame_});
  return masters_.back().bitmap;
}

// Each round scans all variants for the oldest. If this frame used everything left, it stops and
// the cache stays over budget.
void SpriteCache::evict() {
  // Drop the least recently used images not used in this frame.
  while (pixels_ > budget_) {
    Variant* oldest = nullptr;
    std::vector<Variant>* owner = nullptr;
    for (auto& list : byId_)
      for (auto& v : list)
        if (v.used < frame_ && (!oldest || v.used < oldest->used)) {
          oldest = &v;
          owner = &list;
        }
    if (!oldest) return;
    // Taken off first, because the next line overwrites the size it is read from.
    pixels_ -= static_cast<std::size_t>(oldest->art.texW) * oldest->art.texH;
    *oldest = std::move(owner->back());
    owner->pop_back();
    for (Variant& x : *owner) x.art.image = &x.image;
  }
}

} // namespace platform
