/*
 * Turns a sprite name and a size into a bitmap by way of one table that pairs names with a painter
 * and its metadata. Sharp art is painted straight at the size shown, while soft art is painted
 * small, kept in a short shared cache and enlarged bilinearly for the region asked for. Both paths
 * take the full bitmap size from artBitmapSize(), so regions of one sprite fit together. An
 * unknown name is still painted, as a plain tile. The cache is the mutable state shared between
 * threads, and it guards itself with a mutex.
 */
#include "platform/art/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform {
namespace {

using Painter = void (*)(art::Ctx&, std::string_view);

// The painter is handed the name as well, which is how one function can serve a whole family such
// as the bricks or the icons.
struct Entry {
  std::string_view name;
  Painter paint;
  ArtInfo info;
};

constexpr ArtInfo kBrick{0.12f};
// The values follow the field order of ArtInfo: pad, frames, frameSeconds, loops, upright, then
// additive. Inserting a field there shifts the meaning of these lists.
constexpr ArtInfo kGlow{0.7f, 1, 0.1f, true, true};
constexpr ArtInfo kPickup{0.1f};
constexpr ArtInfo kUi{0.06f};
// Light that adds to what lies below, lit the same whatever its turn.
constexpr ArtInfo kLight(float pad) { return {pad, 1, 0.1f, true, true, true}; }
// Starts from the defaults and changes the resolution alone, so such art has no margin and a
// single frame.
constexpr ArtInfo kLowRes(float resolution) {
  ArtInfo a;
  a.resolution = resolution;
  return a;
}

// The order here is the order artNames() reports. Names must stay unique, since the lookup stops
// at the first match. An animation's length is frames times frameSeconds: the explosion's 10
// frames of 0.045 s play once in 0.45 s.
const std::array kEntries{
    Entry{"brick/blue", art::paintColourBrick, kBrick},
    Entry{"brick/green", art::paintColourBrick, kBrick},
    Entry{"brick/yellow", art::paintColourBrick, kBrick},
    Entry{"brick/red", art::paintColourBrick, kBrick},
    Entry{"brick/white", art::paintColourBrick, kBrick},
    Entry{"brick/purple", art::paintColourBrick, kBrick},
    Entry{"brick/other", art::paintColourBrick, kBrick},
    Entry{"brick/silver", art::paintMetalBrick, kBrick},
    Entry{"brick/bronze", art::paintMetalBrick, kBrick},
    Entry{"brick/gold", art::paintMetalBrick, kBrick},
    Entry{"brick/silver_crack1", art::paintMetalBrick, kBrick},
    Entry{"brick/bronze_crack1", art::paintMetalBrick, kBrick},
    Entry{"brick/bronze_crack2", art::paintMetalBrick, kBrick},
    Entry{"brick/block", art::paintBlockBrick, kBrick},
    Entry{"ball", art::paintBall, kGlow},
    Entry{"flame", art::paintFlame, {0.45f, 6, 0.06f, true, true}},
    Entry{"paddle", art::paintPaddle, {0.35f}},
    Entry{"pickup/star", art::paintPickup, kPickup},
    Entry{"pickup/superstar", art::paintPickup, kPickup},
    Entry{"pickup/live", art::paintPickup, kPickup},
    Entry{"pickup/fireball", art::paintPickup, kPickup},
    Entry{"pickup/largepaddle", art::paintPickup, kPickup},
    Entry{"explosion", art::paintExplosion, {0.9f, 10, 0.045f, false, true, true}},
    Entry{"wall", art::paintWall, kLowRes(0.5f)},
    Entry{"floor", art::paintFloor, kLowRes(0.5f)},
    Entry{"background", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/night", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/sea", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/sunset", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/neon", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/aurora", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/forge", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/ice", art::paintBackground, kLowRes(0.125f)},
    Entry{"background/nebula", art::paintBackground, kLowRes(0.125f)},
    Entry{"mote/star", art::paintMote, kLight(0.3f)},
    Entry{"mote/bubble", art::paintMote, {0.1f}},
    Entry{"mote/glow", art::paintMote, kLight(0.3f)},
    Entry{"mote/spark", art::paintMote, kLight(0.3f)},
    Entry{"mote/ember", art::paintMote, kLight(0.3f)},
    Entry{"mote/snow", art::paintMote, {0.2f}},
    Entry{"fx/shard", art::paintEffect, {0.05f}},
    Entry{"fx/flash", art::paintEffect, kLight(0.3f)},
    Entry{"fx/ember", art::paintEffect, kLight(0.3f)},
    Entry{"fx/trail", art::paintEffect, kLight(0.2f)},
    Entry{"fx/paddle_flash", art::paintEffect, kLight(0.35f)},
    Entry{"tutorial_finger", art::paintFinger, {0.1f}},
    Entry{"ui/panel", art::paintPanel, kUi},
    Entry{"ui/panel_dark", art::paintPanel, kUi},
    Entry{"ui/panel_bar", art::paintPanel, kUi},
    Entry{"ui/button", art::paintButton, kUi},
    Entry{"ui/button_blue", art::paintButton, kUi},
    Entry{"ui/button_red", art::paintButton, kUi},
    Entry{"ui/button_orange", art::paintButton, kUi},
    Entry{"ui/button_purple", art::paintButton, kUi},
    Entry{"ui/button_grey", art::paintButton, kUi},
    Entry{"ui/button_round", art::paintButton, kUi},
    Entry{"ui/star", art::paintStar, {0.1f}},
    Entry{"ui/star_empty", art::paintStar, {0.1f}},
    Entry{"ui/bar", art::paintBar, {}},
    Entry{"ui/bar_fill", art::paintBar, {}},
    Entry{"ui/coin", art::paintCoin, {0.1f}},
    Entry{"ui/icon_pause", art::paintIcon, kUi},
    Entry{"ui/icon_play", art::paintIcon, kUi},
    Entry{"ui/icon_next", art::paintIcon, kUi},
    Entry{"ui/icon_retry", art::paintIcon, kUi},
    Entry{"ui/icon_home", art::paintIcon, kUi},
    Entry{"ui/icon_map", art::paintIcon, kUi},
    Entry{"ui/icon_close", art::paintIcon, kUi},
    Entry{"ui/icon_sound_on", art::paintIcon, kUi},
    Entry{"ui/icon_sound_off", art::paintIcon, kUi},
    Entry{"ui/icon_music_on", art::paintIcon, kUi},
    Entry{"ui/icon_music_off", art::paintIcon, kUi},
    Entry{"ui/icon_video", art::paintIcon, kUi},
    Entry{"ui/icon_lock", art::paintIcon, kUi},
    Entry{"ui/icon_heart", art::paintIcon, kUi},
    Entry{"ui/round_pause", art::paintIcon, kUi},
    Entry{"ui/round_sound_on", art::paintIcon, kUi},
    Entry{"ui/round_sound_off", art::paintIcon, kUi},
    Entry{"ui/round_music_on", art::paintIcon, kUi},
    Entry{"ui/round_music_off", art::paintIcon, kUi},
    Entry{"ui/heart", art::paintPlain, {0.02f}},
    Entry{"ui/circle", art::paintPlain, {}},
    Entry{"ui/glow", art::paintPlain, {}},
    Entry{"ui/sparkle", art::paintPlain, {}},
    Entry{"ui/white", art::paintPlain, {}},
    Entry{"ui/confetti", art::paintConfetti, {0.05f}},
    Entry{"ui/icon_settings", art::paintIcon, kUi},
    Entry{"ui/icon_star", art::paintIcon, kUi},
    Entry{"ui/check", art::paintShop, {0.1f}},
    Entry{"ui/icon_gift", art::paintShop, kUi},
    Entry{"map/level_open", art::paintLevelBadge, {0.12f}},
    Entry{"map/level_locked", art::paintLevelBadge, {0.12f}},
    Entry{"map/level_current", art::paintLevelBadge, {0.3f}},
    Entry{"map/road_r", art::paintRoad, {}},
    Entry{"map/road_l", art::paintRoad, {}},
    Entry{"map/sky", art::paintSky, kLowRes(0.5f)},
    Entry{"map/planet", art::paintProp, {0.15f}},
    Entry{"map/ringed", art::paintProp, {0.1f}},
    Entry{"map/cloud", art::paintProp, {}},
    Entry{"map/sparkles", art::paintProp, {}},
    Entry{"start/logo", art::paintLogo, {0.1f}},
};

// Sized and filled from the table, so a new entry appears in the list by itself. The views point
// at string literals and stay valid for the whole run.
const std::array<std::string_view, kEntries.size()> kNames = [] {
  std::array<std::string_view, kEntries.size()> n{};
  for (std::size_t i = 0; i < kEntries.size(); ++i) n[i] = kEntries[i].name;
  return n;
}();

// Exact match by linear search; null for a name that is not in the table. The pointer leads into a
// constant table, so callers may keep it.
const Entry* find(std::string_view name) {
  for (const Entry& e : kEntries)
    if (e.name == name) return &e;
  return nullptr;
}

} // namespace

ArtInfo artInfo(std::string_view name) {
  if (const Entry* e = find(name)) return e->info;
  ArtInfo unknown;
  unknown.known = false;
  return unknown;
}

std::span<const std::string_view> artNames() { return kNames; }

// Sides below 1 are raised to 1 before the margin is added, then the box around the turned rect is
// rounded up. A "brick/blue" of 100 x 40 has a margin of 0.12 * 40 = 4.8 on each side, so 109.6 x
// 49.6 becomes 110 x 50; turned by 90 degrees it becomes 50 x 110.
void artBitmapSize(std::string_view name, float w, float h, float degrees, int& outW, int& outH) {
  const Entry* e = find(name);
  const float pad = (e ? e->info.pad : 0) * std::min(std::max(w, 1.0f), std::max(h, 1.0f));
  const float pw = std::max(w, 1.0f) + 2 * pad, ph = std::max(h, 1.0f) + 2 * pad;
  const float rad = degrees * engine::kDegToRad;
  const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
  outW = std::max(1, static_cast<int>(std::ceil(pw * c + ph * s)));
  outH = std::max(1, static_cast<int>(std::ceil(pw * s + ph * c)));
}

namespace {

// Paints at exactly the size given, without regard to the entry's resolution. It serves both sharp
// art at full size and the small version of soft art. A null entry falls back to the plain painter
// with default metadata.
paint::Bitmap paintWhole(const Entry* e, std::string_view name, float w, float h, float degrees,
                         int frame, ArtRegion r) {
  const ArtInfo info = e ? e->info : ArtInfo{};
  w = std::max(w, 1.0f);
  h = std::max(h, 1.0f);
  int fullW = 0, fullH = 0;
  artBitmapSize(name, w, h, degrees, fullW, fullH);
  // An empty region means the whole bitmap, so the size must be known before this point.
  if (r.w <= 0 || r.h <= 0) r = {0, 0, fullW, fullH};
  paint::Bitmap bm(r.w, r.h);
  const float pad = info.pad * std::min(w, h);
  // The region's own pixels: the sprite's centre moves by its corner.
  art::Ctx ctx{
      bm,
      {{fullW / 2.0f - static_cast<float>(r.x), fullH / 2.0f - static_cast<float>(r.y)}, degrees},
      w / 2,
      h / 2,
      pad,
      frame,
      info.frames};
  (e ? e->paint : art::paintPlain)(ctx, name);
  return bm;
}

// Bilinear enlargement of `small` (the whole sprite at low resolution)
// into the region `r` of the full-size bitmap, in 8-bit fixed point.
paint::Bitmap enlarge(const paint::Bitmap& small, int fullW, int fullH, ArtRegion r) {
  paint::Bitmap out(r.w, r.h);
  struct Tap {
    int i0, i1, t; // two source indices and the weight of the second (0..256)
  };
  // Maps output pixels to source pixels by their centres, along one axis. Enlarging 4 pixels to 8
  // gives k = 0.5: output 1 lands at 1.5 * 0.5 - 0.5 = 0.25, so it blends sources 0 and 1 with
  // weight 64 of 256 on the second. Output 7 would land at 3.25 and is clamped to 3, so nothing is
  // read past the edge. The offset is added before scaling, which makes separately enlarged
  // regions meet without a seam.
  auto taps = [](int n, int offset, int full, int size) {
    std::vector<Tap> v(static_cast<std::size_t>(n));
    const float k = static_cast<float>(size) / static_cast<float>(full);
    for (int i = 0; i < n; ++i) {
      const float f = std::clamp((static_cast<float>(i + offset) + 0.5f) * k - 0.5f, 0.0f,
                                 static_cast<float>(size - 1));
      const int i0 = static_cast<int>(f);
      v[static_cast<std::size_t>(i)] = {i0, std::min(i0 + 1, size - 1),
                                        static_cast<int>((f - static_cast<float>(i0)) * 256)};
    }
    return v;
  };
  const auto xs = taps(r.w, r.x, fullW, small.width());
  const auto ys = taps(r.h, r.y, fullH, small.height());
  const auto& src = small.pixels();
  const std::size_t sw = static_cast<std::size_t>(small.width()), n = static_cast<std::size_t>(r.w);
  // Source rows stretched across once each (rows go down in order, so two
  // are kept), then every output row blends two of them.
  std::vector<std::uint16_t> rowA(n * 4), rowB(n * 4);
  int haveA = -1, haveB = -1;
  // The weights add up to 256, and the shift by 4 leaves four extra bits of precision: a channel
  // of 255 becomes 255 * 256 / 16 = 4080, which fits 16 bits.
  auto stretch = [&](int sy, std::vector<std::uint16_t>& row) {
    const auto* s = &src[static_cast<std::size_t>(sy) * sw];
    for (std::size_t x = 0; x < n; ++x)
      for (int k = 0; k < 4; ++k)
        row[x * 4 + k] = static_cast<std::uint16_t>(
            (s[xs[x].i0][k] * (256 - xs[x].t) + s[xs[x].i1][k] * xs[x].t) >> 4);
  };
  for (int y = 0; y < r.h; ++y) {
    const Tap& ty = ys[static_cast<std::size_t>(y)];
    // The upper row is settled before the lower one. Stepping down by one source row makes the old
    // lower row the new upper one, and the swap reuses it; refilling rowB first would overwrite
    // it.
    if (haveA != ty.i0) {
      if (haveB == ty.i0) {
        std::swap(rowA, rowB);
        std::swap(haveA, haveB);
      } else {
        stretch(ty.i0, rowA);
        haveA = ty.i0;
      }
    }
    if (haveB != ty.i1) {
      stretch(ty.i1, rowB);
      haveB = ty.i1;
    }
    // Undoes the scale of both passes with a shift by 12, where 1 << 11 rounds to nearest. Full
    // white gives (4080 * 256 + 2048) >> 12 = 255, so the result cannot overflow a byte.
    const int wb = ty.t, wa = 256 - ty.t;
    for (std::size_t x = 0; x < n; ++x) {
      std::array<std::uint8_t, 4> v;
      for (int k = 0; k < 4; ++k)
        v[k] = static_cast<std::uint8_t>(
            (rowA[x * 4 + k] * wa + rowB[x * 4 + k] * wb + (1 << 11)) >> 12);
      out.set(static_cast<int>(x), y, v);
    }
  }
  return out;
}

// The last few small paintings of soft art: the parts of one sprite
// (bands painted on several threads, the regions of walls showing at each
// side) share one. Shared between threads.
class SmallPaintings {
public:
  // Finds or adds the slot under the lock, then paints outside it, so a slow painting does not
  // hold up threads that want another sprite. Sizes and angle are compared exactly, so the parts
  // of one sprite must pass identical values to share a painting.
  std::shared_ptr<const paint::Bitmap> get(const Entry* e, std::string_view name, float w, float h,
                                           float degrees, int frame) {
    std::shared_ptr<Slot> slot;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& s : slots_)
        if (s->name == name && s->w == w && s->h == h && s->degrees == degrees && s->frame == frame)
          slot = s;
      if (!slot) {
        slot = std::make_shared<Slot>();
        slot->name = name;
        slot->w = w;
        slot->h = h;
        slot->degrees = degrees;
        slot->frame = frame;
        // Drops the slot that was added first, even if it was used recently. A thread still
        // painting or waiting on it holds its own reference, so the slot outlives its removal.
        if (slots_.size() >= kSlots) slots_.erase(slots_.begin());
        slots_.push_back(slot);
      }
    }
    // Painted once; whoever else needs it meanwhile waits for that.
    std::call_once(slot->once, [&] {
      slot->bitmap =
          std::make_shared<const paint::Bitmap>(paintWhole(e, name, w, h, degrees, frame, {}));
    });
    return slot->bitmap;
  }
  // Bitmaps already handed out stay alive through their shared pointers; later requests paint
  // anew.
  void clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    slots_.clear();
  }

private:
  struct Slot {
    // An owned copy, because the slot can outlive the text behind the caller's view.
    std::string name;
    float w = 0, h = 0, degrees = 0;
    int frame = 0;
    // A once_flag can be neither copied nor moved, which is one reason the vector holds slots by
    // pointer.
    std::once_flag once;
    std::shared_ptr<const paint::Bitmap> bitmap;
  };
  static constexpr std::size_t kSlots = 4;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Slot>> slots_;
};

// Built at the first call, which the language makes safe when several threads arrive together.
SmallPaintings& smallPaintings() {
  static SmallPaintings paintings;
  return paintings;
}

} // namespace

void forgetSmallPaintings() { smallPaintings().clear(); }

paint::Bitmap paintArt(std::string_view name, float w, float h, float degrees, int frame,
                       ArtRegion region) {
  const Entry* e = find(name);
  // The lower bound keeps the small painting from shrinking to almost nothing; unknown names count
  // as full resolution.
  const float res = e ? std::clamp(e->info.resolution, 0.05f, 1.0f) : 1.0f;
  if (res >= 1) return paintWhole(e, name, w, h, degrees, frame, region);
  // Soft art: painted small, then enlarged to the size shown.
  int fullW = 0, fullH = 0;
  artBitmapSize(name, w, h, degrees, fullW, fullH);
  // Resolved against the full size, not the small one, because enlarge() takes the region in
  // pixels of the final bitmap.
  if (region.w <= 0 || region.h <= 0) region = {0, 0, fullW, fullH};
  // The small painting always covers the whole sprite, whatever region is wanted, so that all
  // regions can share it. The angle goes in unchanged and enlarging then just scales. A
  // "background" of 800 x 1600 at resolution 0.125 is painted as 100 x 200.
  const auto small = smallPaintings().get(e, name, std::max(1.0f, w * res), std::max(1.0f, h * res),
                                          degrees, frame);
  return enlarge(*small, fullW, fullH, region);
}

namespace art {

// Draws a round badge with a pale rim and returns the radius of the coloured face, for the caller
// to fit a symbol inside. The order matters: shadow, disc, then gloss, each laid over the one
// before.
float badge(Ctx& c, Rgba color) {
  const float r = c.minHalf() * 0.97f;
  // A glow in translucent black, shifted by 8% of the radius, serves as the shadow. Its reach is
  // kept at 1 or more even when the sprite has no margin.
  c.glow(
      [&](Vec2 p) {
        return paint::circle(p, {0, r * 0.08f}, r);
      },
      Rgba{0, 0, 0, 0.4f}, std::max(c.pad * 0.9f, 1.0f));
  c.fill(
      [&](Vec2 p) {
        return paint::circle(p, {0, 0}, r);
      },
      [&](Vec2 p, float d) {
        // Runs from 0 at y = -r to 1 at y = r and shades both the rim and the face.
        const float t = paint::clamp01((p.y + r) / (2 * r));
        // The distance d is negative inside the circle, so -d is the depth from the edge. With r =
        // 50 the rim is 7 wide, leaving a face of radius 43, which is the 0.86 * r returned.
        const float ring = std::max(1.5f, r * 0.14f);
        if (-d < ring) return paint::mix(paint::hex(0xffffff), paint::hex(0xc9cfdd), t);
        return paint::mix(paint::lighten(color, 0.35f), paint::darken(color, 0.3f), t);
      });
  const float inner = r * 0.86f;
  gloss(
      c,
      [&](Vec2 p) {
        return paint::intersect(paint::circle(p, {0, 0}, inner * 0.95f), p.y + r * 0.05f);
      },
      0.3f);
  return inner;
}

} // namespace art
} // namespace platform
