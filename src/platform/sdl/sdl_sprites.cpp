/*
 * Finds, paints, uploads and drops sprite textures keyed by id, whole-pixel size, rotation step,
 * region, tint and frame. get() tries an exact match, then perhaps a near size, and otherwise
 * paints and calls add(), which uploads, stores the variant and runs evict() once the pixel total
 * passes the budget. paintAhead() paints on several threads without a renderer, and adopt() later
 * stores its results; prepaint() runs the two in a row. Variants move when their vectors grow or
 * close a gap, so a returned reference must be used before the next call that can add, evict or
 * clear.
 */
#include "platform/sdl/sdl_sprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace platform {
namespace {

constexpr int kRotationSteps = 64; // a turned sprite is painted every 5.6 degrees

} // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, bool keepPixels)
    : renderer_(renderer), keepPixels_(keepPixels) {}

SpriteCache::~SpriteCache() { clear(); }

// Variants, masters and the pixel total go together, or evict() would count pixels that no longer
// exist. References handed out earlier are dead afterwards; the frame counter runs on.
void SpriteCache::clear() {
  for (auto& list : byId_)
    for (auto& v : list)
      if (v.tex.texture) SDL_DestroyTexture(v.tex.texture);
  byId_.clear();
  masters_.clear();
  pixels_ = 0;
}

std::size_t SpriteCache::textureCount() const {
  std::size_t n = 0;
  for (const auto& list : byId_) n += list.size();
  return n;
}

// Subtracting the floor brings any angle into one turn: -90 gives 0.75, which is step 48. Rounding
// can reach 64, as 359 degrees does (63.8), and the modulo takes that back to step 0, the upright
// one.
int SpriteCache::rotationStep(float degrees) {
  const float turns = degrees / 360.0f;
  const int step = static_cast<int>(std::lround((turns - std::floor(turns)) * kRotationSteps));
  return step % kRotationSteps;
}

SpriteCache::Key SpriteCache::keyOf(float w, float h, float degrees, ArtRegion region) {
  return {std::max(1, static_cast<int>(std::lround(w))),
          std::max(1, static_cast<int>(std::lround(h))), rotationStep(degrees), region};
}

// Paints at the angle of the rotation step, not the one asked for, so that the picture matches its
// key: 100 degrees is step 18, painted at 101.25. It uses no cache state, so the threads of
// paintAhead() can call it.
paint::Bitmap SpriteCache::paintFor(std::string_view name, const Key& k, int frame) {
  const float degrees = static_cast<float>(k.rot) * 360.0f / kRotationSteps;
  paint::Bitmap bm =
      paintArt(name, static_cast<float>(k.w), static_cast<float>(k.h), degrees, frame, k.region);
  applyTint(bm, k.tint);
  return bm;
}

void SpriteCache::applyTint(paint::Bitmap& bm, std::uint32_t tint) {
  if (tint == kNoTint) return;
  // Scales the three colour channels and leaves alpha alone. Adding 127 rounds to nearest: 200
  // under a tint of 128 gives 25727 / 255 = 100, and a tint channel of 255 changes nothing.
  const std::uint32_t m[3] = {(tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF};
  for (int y = 0; y < bm.height(); ++y)
    for (int x = 0; x < bm.width(); ++x) {
      auto p = bm.at(x, y);
      for (int k = 0; k < 3; ++k)
        p[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>((p[static_cast<std::size_t>(k)] * m[k] + 127) / 255);
      bm.set(x, y, p);
    }
}

SpriteTexture SpriteCache::upload(std::string_view name, const std::uint32_t* argb, int w, int h,
                                  const Key& k, bool withTexture) {
  ++painted_;
  SpriteTexture t;
  t.texW = w;
  t.texH = h;
  t.artW = static_cast<float>(k.w);
  t.artH = static_cast<float>(k.h);
  artBitmapSize(name, t.artW, t.artH, static_cast<float>(k.rot) * 360.0f / kRotationSteps, t.fullW,
                t.fullH);
  // A region's texture is one part of a larger bitmap: fullW and fullH keep the computed size and
  // the offsets say where the part lies, which placeTexture() needs. Without a region the texture
  // is the whole bitmap, so its real size replaces the computed one.
  if (k.region.w > 0 && k.region.h > 0) {
    t.offX = k.region.x;
    t.offY = k.region.y;
  } else {
    t.fullW = t.texW;
    t.fullH = t.texH;
  }
  pixels_ += static_cast<std::size_t>(t.texW) * t.texH;
  if (!withTexture) return t;
  t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                t.texW, t.texH);
  if (!t.texture) return t;
  SDL_UpdateTexture(t.texture, nullptr, argb, t.texW * 4);
  SDL_SetTextureBlendMode(t.texture,
                          artInfo(name).additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  return t;
}

// Finds the variant by the address of its pixels, because the new texture has to be stored in the
// cache itself: there it is made once, found by later calls and freed by clear() or evict().
SDL_Texture* SpriteCache::textureFor(const SpriteTexture& t) {
  if (t.texture || !t.pixels) return t.texture;
  for (auto& list : byId_)
    for (Variant& v : list) {
      if (v.tex.pixels != t.pixels) continue;
      // Back to straight alpha for SDL.
      scratch_.resize(v.pixels.size());
      for (std::size_t i = 0; i < v.pixels.size(); ++i) {
        // Undoes the premultiplying in add(): a channel of 64 at alpha 128 becomes (64 * 255 + 64)
        // / 128 = 128. The cap catches results above 255, and alpha 0 gives 0 instead of a
        // division by zero.
        const std::uint32_t p = v.pixels[i], a = p >> 24;
        auto straight = [&](int shift) {
          return a ? std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a)
                         << shift
                   : 0;
        };
        scratch_[i] = (a << 24) | straight(16) | straight(8) | straight(0);
      }
      v.tex.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, v.tex.texW, v.tex.texH);
      if (!v.tex.texture) return nullptr;
      SDL_UpdateTexture(v.tex.texture, nullptr, scratch_.data(), v.tex.texW * 4);
      SDL_SetTextureBlendMode(v.tex.texture, SDL_BLENDMODE_ADD);
      SDL_SetTextureScaleMode(v.tex.texture, SDL_ScaleModeLinear);
      return v.tex.texture;
    }
  return nullptr;
}

SpriteCache::Variant* SpriteCache::findExact(std::uint32_t id, const Key& k, int frame) {
  if (id >= byId_.size()) return nullptr;
  for (Variant& v : byId_[id])
    if (v.key.w == k.w && v.key.h == k.h && v.key.rot == k.rot && v.frame == frame &&
        v.key.tint == k.tint && v.key.sameRegion(k.region))
      return &v;
  return nullptr;
}

const SpriteTexture& SpriteCache::add(std::uint32_t id, std::string_view name, const Key& k,
                                      int frame, const paint::Bitmap& bm) {
  scratch_.resize(static_cast<std::size_t>(bm.width()) * bm.height());
  bm.toArgb(scratch_.data(), bm.width() * 4);
  const SpriteTexture& t = add(id, name, k, frame, scratch_.data(), bm.width(), bm.height());
  // The scratch buffer is not kept at the size of the biggest sprite.
  if (scratch_.size() > (1u << 16)) std::vector<std::uint32_t>().swap(scratch_);
  return t;
}

// Expects straight alpha and a key that is not stored yet, which callers check with findExact().
// If SDL cannot make the texture, the result is missing_, with neither texture nor pixels.
const SpriteTexture& SpriteCache::add(std::uint32_t id, std::string_view name, const Key& k,
                                      int frame, const std::uint32_t* argb, int w, int h) {
  if (id >= byId_.size()) byId_.resize(id + 1);
  Variant v;
  // Light added by the CPU's own blit needs no texture of the renderer's.
  const bool cpuOnly = keepPixels_ && artInfo(name).additive;
  v.tex = upload(name, argb, w, h, k, !cpuOnly);
  if (!cpuOnly && !v.tex.texture) return missing_;
  v.key = k;
  v.frame = frame;
  v.used = frame_;
  if (cpuOnly) {
    v.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < v.pixels.size(); ++i) {
      // Premultiplies by alpha, rounding to nearest: 128 at alpha 128 becomes 16511 / 255 = 64.
      const std::uint32_t p = argb[i], a = p >> 24;
      auto scaled = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
      v.pixels[i] = (a << 24) | scaled(16) | scaled(8) | scaled(0);
    }
  }
  byId_[id].push_back(std::move(v));
  // The pixels' buffer moved with the variant; point at it where it lives.
  for (Variant& x : byId_[id]) x.tex.pixels = x.pixels.empty() ? nullptr : x.pixels.data();
  // evict() fills a gap with the last variant of the list, which may be the new one, so its index
  // can change. The texture and pixel addresses survive that move and serve to find it again.
  const SDL_Texture* made = byId_[id].back().tex.texture;
  const std::uint32_t* madePixels = byId_[id].back().tex.pixels;
  if (pixels_ > budget_) evict(); // never what this frame used: the new one stays
  for (Variant& x : byId_[id])
    if (x.tex.texture == made && x.tex.pixels == madePixels) return x.tex;
  return missing_;
}

// Drops requests that round to the same key, cuts the jobs into bands, then lets the threads take
// bands until none is left. Jobs, bands and pixel buffers have their final size before a thread
// starts, so references into them hold.
std::vector<SpriteCache::Painted> SpriteCache::paintAhead(const std::vector<Request>& requests,
                                                          std::size_t threads) {
  std::vector<Painted> jobs;
  for (const Request& r : requests) {
    const Key k = keyOf(r.w, r.h, r.degrees, r.region);
    const bool queued = std::any_of(jobs.begin(), jobs.end(), [&](const Painted& j) {
      return j.id == r.id && j.w == k.w && j.h == k.h && j.rot == k.rot && j.frame == r.frame &&
             k.sameRegion(j.region);
    });
    if (!queued)
      jobs.push_back({r.id, std::string(r.name), k.w, k.h, k.rot, r.frame, k.region, {}, 0, 0});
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
    Painted& j = jobs[i];
    ArtRegion whole = j.region;
    if (whole.w <= 0 || whole.h <= 0) {
      whole = {0, 0, 0, 0};
      artBitmapSize(j.name, static_cast<float>(j.w), static_cast<float>(j.h),
                    static_cast<float>(j.rot) * 360.0f / kRotationSteps, whole.w, whole.h);
    }
    j.texW = whole.w;
    j.texH = whole.h;
    j.argb.resize(static_cast<std::size_t>(whole.w) * static_cast<std::size_t>(whole.h));
    // At 400 pixels wide a band has 32768 / 400 = 81 rows, so 300 rows become bands of 81, 81, 81
    // and 57. A turned sprite stays in one piece, and an empty bitmap yields no band.
    const bool banded = j.rot == 0;
    const int rows = banded ? std::max(1, kBandPixels / std::max(whole.w, 1)) : whole.h;
    for (int y = 0; y < whole.h; y += rows)
      bands.push_back({i, {whole.x, whole.y + y, whole.w, std::min(rows, whole.h - y)}, y});
  }
  // On every core: the first frame needs all of its art at once.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to one thread, and bands fill separate rows of their
    // job's buffer, so the writes need no lock.
    for (std::size_t i; (i = next++) < bands.size();) {
      const Band& b = bands[i];
      Painted& j = jobs[b.job];
      const bool all = b.region.x == 0 && b.region.y == 0 && b.region.w == j.texW &&
                       b.region.h == j.texH && j.region.w <= 0;
      const paint::Bitmap bm =
          paintFor(j.name, {j.w, j.h, j.rot, all ? ArtRegion{} : b.region}, j.frame);
      // A bitmap of another size than planned would write outside its rows. It is skipped, and
      // those rows stay zero, which is transparent.
      if (bm.width() != b.region.w || bm.height() != b.region.h) continue;
      bm.toArgb(j.argb.data() + static_cast<std::size_t>(b.row) * static_cast<std::size_t>(j.texW),
                j.texW * 4);
    }
  };
  // hardware_concurrency() may report 0, which counts as one core. The calling thread works too:
  // 10 bands on 8 cores with `threads` at 8 start min(5, 7, 7) = 5 helpers. They must be joined
  // before the return, as they refer to locals of this call.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>({bands.size() / 2, cores - 1, threads - 1});
  std::vector<std::thread> pool;
  for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return jobs;
}

void SpriteCache::adopt(std::vector<Painted>& painted) {
  // Textures are made on this thread: SDL wants its renderer used from one.
  for (Painted& p : painted) {
    // The key keeps the default tint, as paintAhead() paints without one. The lookup skips art
    // that is already stored, which would otherwise be added a second time.
    const Key k{p.w, p.h, p.rot, p.region};
    if (!p.argb.empty() && !findExact(p.id, k, p.frame))
      add(p.id, p.name, k, p.frame, p.argb.data(), p.texW, p.texH);
  }
  painted.clear();
}

void SpriteCache::prepaint(const std::vector<Request>& requests) {
  std::vector<Request> missing;
  for (const Request& r : requests)
    if (!findExact(r.id, keyOf(r.w, r.h, r.degrees, r.region), r.frame)) missing.push_back(r);
  auto painted = paintAhead(missing);
  adopt(painted);
}

const SpriteTexture& SpriteCache::get(std::uint32_t id, std::string_view name, float wf, float hf,
                                      float degrees, int frame, bool exact, ArtRegion region,
                                      std::uint32_t tint) {
  Key k = keyOf(wf, hf, degrees, region);
  k.tint = tint;
  if (Variant* v = findExact(id, k, frame)) {
    v->used = frame_;
    return v->tex;
  }
  if (!exact && id < byId_.size()) {
    // Borrow a whole painting of this sprite within a factor of two,
    // preferring to scale down.
    Variant* best = nullptr;
    float bestCost = 1e9f;
    for (Variant& v : byId_[id]) {
      if (v.key.rot != k.rot || v.frame != frame || v.key.region.w > 0 || v.key.tint != k.tint)
        continue;
      const float rx = static_cast<float>(v.key.w) / static_cast<float>(k.w);
      const float ry = static_cast<float>(v.key.h) / static_cast<float>(k.h);
      if (rx < 0.5f || rx > 2.0f || ry < 0.5f || ry > 2.0f) continue;
      // Logarithms make half and double the size equally far off. For 100 x 100, a 120 x 120
      // variant costs 2 * ln 1.2 = 0.36 and a 90 x 90 one 0.21 + 0.3 = 0.51, so the larger wins
      // although the smaller is nearer.
      const float cost =
          std::fabs(std::log(rx)) + std::fabs(std::log(ry)) + (rx < 1 || ry < 1 ? 0.3f : 0);
      if (cost < bestCost) {
        bestCost = cost;
        best = &v;
      }
    }
    if (best) {
      best->used = frame_;
      return best->tex;
    }
  }
  // A turned whole sprite is rotated from its upright master, so the turned steps share one
  // painting per size and frame. The tint goes on after the turn, which leaves the master usable
  // for other tints.
  if (k.rot != 0 && k.region.w <= 0) {
    int w = 0, h = 0;
    const float degrees = static_cast<float>(k.rot) * 360.0f / kRotationSteps;
    artBitmapSize(name, static_cast<float>(k.w), static_cast<float>(k.h), degrees, w, h);
    paint::Bitmap bm = paint::turned(master(id, name, k, frame), degrees, w, h);
    applyTint(bm, k.tint);
    return add(id, name, k, frame, bm);
  }
  return add(id, name, k, frame, paintFor(name, k, frame));
}

// Matches by id, size and frame; the key's rotation, region and tint are ignored. The reference
// holds until the next call, which may erase or move masters.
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

void SpriteCache::evict() {
  // Drop the least recently used textures not used in this frame.
  while (pixels_ > budget_) {
    Variant* oldest = nullptr;
    std::vector<Variant>* owner = nullptr;
    for (auto& list : byId_)
      for (auto& v : list)
        if (v.used < frame_ && (!oldest || v.used < oldest->used)) {
          oldest = &v;
          owner = &list;
        }
    // What is left was all used in this frame, so the total may stay above the budget until a
    // later call.
    if (!oldest) return;
    pixels_ -= static_cast<std::size_t>(oldest->tex.texW) * oldest->tex.texH;
    if (oldest->tex.texture) SDL_DestroyTexture(oldest->tex.texture);
    *oldest = std::move(owner->back());
    owner->pop_back();
    for (Variant& x : *owner) x.tex.pixels = x.pixels.empty() ? nullptr : x.pixels.data();
  }
}

} // namespace platform
