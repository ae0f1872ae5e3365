#include "platform/render/frame_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <ostream>
#include <utility>

#include "platform/compositor/draw.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_images.h"
#include "platform/render/ui_drawer.h"
#include "platform/render/world_list.h"

namespace platform {
namespace {

// What shows where nothing is drawn: the background's darkest tone.
constexpr std::uint32_t kBase = 0xFF0C0E26u;
// Outside the play area (the letterbox's bars).
constexpr std::uint32_t kBars = 0xFF000000u;
// The art kept at once, in screens of the play area's pixels and a few
// more: the backdrop and walls (about one screen, clipped to it), the
// popups a level can open (about one: their panels and buttons), and what
// play shows in all its size steps (bricks, balls, paddle, pickups,
// effects). What does not fit is painted when first shown. The extra pixels are the small art that
// does not shrink with the window, which a small window needs more of than its share.
constexpr std::size_t kArtScreens = 3;
constexpr std::size_t kArtExtraPixels = std::size_t{1} << 20;
// The texts kept at once, in a share of the play area's pixels: what one
// screen shows, with room to spare (a score counter's past values go).
constexpr std::size_t kTextShare = 2;
// How far past its size a sprite is painted ahead for: the pulses and
// squashes of play overshoot by up to a fifth (a caught pickup, a brick
// hit); anything bigger is drawn from the nearest painting, scaled.
constexpr float kGrowthSteps = 1.25f;
constexpr std::string_view kCounting = kCountingLetters;

// Text sizes come in steps of about a fifth, so a shrinking label reuses a
// few renderings instead of making one per frame.
int textStep(float px) {
  if (px <= 8) return std::max(1, static_cast<int>(std::ceil(px)));
  return static_cast<int>(std::ceil(std::exp2(std::ceil(std::log2(px) * 4) / 4)));
}

compositor::Rect toRect(const IRect& r) { return {r.x, r.y, r.w, r.h}; }

compositor::Rect toRect(const PixelRect& r) {
  return {static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1 - r.x0),
          static_cast<int>(r.y1 - r.y0)};
}

bool white(engine::Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }

} // namespace

struct FrameRenderer::Impl {
  Impl(TextRaster& text, std::ostream& e)
      : err(e), texts(text),
        world([this](const std::string& s, float pixelHeight, engine::Color color, bool settled) {
          return measure(s, pixelHeight, color, settled);
        }),
        ui(sprites, texts) {
    moving.reserve(256);
    regions.reserve(256);
    invalidated.reserve(16);
    presented.reserve(64);
  }

  std::ostream& err;
  Letterbox box;
  SpriteCache sprites;
  TextImages texts;
  WorldList world;
  UiDrawer ui;
  compositor::Image layer;
  compositor::Canvas target{};
  std::uint64_t lastSignature = 0, lastUi = 0;
  bool drawnOnce = false;
  std::uint64_t scene = ~0ull;   // the scene load drawn last
  std::uint64_t sceneBegins = 0; // its first frame, until it is drawn
  std::vector<bool> warned;
  std::vector<SpriteCache::Request> requests;
  struct Grown {
    std::string_view family;
    engine::Vec2 size;
    float w, h; // world units
  };
  std::vector<Grown> grownTo;
  std::vector<PixelRect> moving, regions, invalidated;
  std::vector<compositor::Rect> presented;
  bool whole = true;
  engine::Vec2 lastShake{};

  void resize(const Letterbox& b);
  bool draw(engine::Runtime& rt, const compositor::Canvas& to, bool force);
  void repaintLayer(engine::Runtime& rt);
  bool findRegions();
  void drawWhole(engine::Runtime& rt);
  void drawLayer(const compositor::Rect& area);
  void drawRegion(engine::Runtime& rt, const PixelRect& r);
  void drawItem(engine::Runtime& rt, const WorldItem& it, const compositor::Canvas& dst,
                const compositor::Rect& clip, float ox, float oy);
  void warnUnknown(engine::Runtime& rt, engine::SpriteId id);
  void prepaint(engine::Runtime& rt);
  enum class Ahead { Now, InBackground, InSteps };
  void prepareLevel(engine::Runtime& rt, Ahead how);
  void takeAhead(bool wait);
  bool paintSomeAhead(std::chrono::steady_clock::duration budget);
  std::future<std::vector<PaintedArt>> ahead;
  std::vector<SpriteCache::Request> inSteps; // what prepareLevelInSteps left to paint
  std::size_t nextStep = 0;
  void warmSteps(engine::Runtime& rt);
  void prepareLetters();
  void prepareWorldLetters(engine::Runtime& rt, float ppu);
  void withinBudget(std::vector<SpriteCache::Request>& list) const;
  const TextImage* worldText(const std::string& text, float pixelHeight, engine::Color color,
                             bool settled, float& scale);
  engine::Vec2 measure(const std::string& text, float pixelHeight, engine::Color color,
                       bool settled);
  static constexpr ArtRegion kNothingShows{0, 0, -1, -1};
  static ArtRegion visiblePart(const engine::Runtime& rt, const Letterbox& box,
                               const WorldItem& it);
  static void spriteRequests(const engine::Runtime& rt, const Letterbox& box, const WorldList& list,
                             std::vector<SpriteCache::Request>& out);
};

void FrameRenderer::Impl::resize(const Letterbox& b) {
  if (ahead.valid()) ahead.get(); // painted for the old size: of no use
  inSteps.clear();
  nextStep = 0;
  box = b;
  sprites.clear();
  texts.clear();
  const IRect& a = box.pixelArea();
  sprites.setBudget(static_cast<std::size_t>(a.w) * a.h * kArtScreens + kArtExtraPixels);
  texts.setBudget(static_cast<std::size_t>(a.w) * a.h / kTextShare);
  layer = compositor::Image(a.w, a.h);
  world.invalidateCache();
  drawnOnce = false;
  sprites.setInPlay(false);
}

void FrameRenderer::Impl::warnUnknown(engine::Runtime& rt, engine::SpriteId id) {
  if (id >= warned.size()) warned.resize(id + 1u, false);
  if (warned[id]) return;
  warned[id] = true;
  err << "Renderer: no art for the sprite '" << rt.spriteName(id) << "'; drawn as a plain tile\n";
}

ArtRegion FrameRenderer::Impl::visiblePart(const engine::Runtime& rt, const Letterbox& box,
                                           const WorldItem& it) {
  // Big sprites reaching past the screen (background, walls) are painted
  // only where they show: less to paint and store.
  const IRect& a = box.pixelArea();
  const PixelRect area{static_cast<float>(a.x), static_cast<float>(a.y),
                       static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h)};
  const PixelRect& b = it.bounds;
  const bool inside = b.x0 >= area.x0 && b.y0 >= area.y0 && b.x1 <= area.x1 && b.y1 <= area.y1;
  if (inside || it.rot != 0 || b.area() < area.area() / 8) return {};
  // Only the pixel of margin around what it paints reaches the screen (a
  // wall before it is placed at the screen's edge): nothing to paint.
  if (b.x0 + 1 >= area.x1 || b.x1 - 1 <= area.x0 || b.y0 + 1 >= area.y1 || b.y1 - 1 <= area.y0)
    return kNothingShows;
  int fullW = 0, fullH = 0;
  artBitmapSize(rt.spriteName(it.sprite), std::round(it.w), std::round(it.h), 0, fullW, fullH);
  const float x0 = it.cx - static_cast<float>(fullW) / 2,
              y0 = it.cy - static_cast<float>(fullH) / 2;
  const int rx0 = std::clamp(static_cast<int>(std::floor(area.x0 - x0)), 0, fullW);
  const int ry0 = std::clamp(static_cast<int>(std::floor(area.y0 - y0)), 0, fullH);
  const int rx1 = std::clamp(static_cast<int>(std::ceil(area.x1 - x0)), 0, fullW);
  const int ry1 = std::clamp(static_cast<int>(std::ceil(area.y1 - y0)), 0, fullH);
  if (rx1 <= rx0 || ry1 <= ry0) return {};
  return {rx0, ry0, rx1 - rx0, ry1 - ry0};
}

const TextImage* FrameRenderer::Impl::worldText(const std::string& text, float pixelHeight,
                                                engine::Color color, bool settled, float& scale) {
  const int px =
      settled ? std::max(1, static_cast<int>(std::lround(pixelHeight))) : textStep(pixelHeight);
  scale = settled ? 1.0f : pixelHeight / static_cast<float>(px);
  const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (color.g << 8) | color.b;
  return texts.get(text, px, true, true, rgb);
}

engine::Vec2 FrameRenderer::Impl::measure(const std::string& text, float pixelHeight,
                                          engine::Color color, bool settled) {
  float s = 1;
  const TextImage* t = worldText(text, pixelHeight, color, settled, s);
  if (!t) return {};
  return {static_cast<float>(t->texW()) * s, static_cast<float>(t->texH()) * s};
}

void FrameRenderer::Impl::drawItem(engine::Runtime& rt, const WorldItem& it,
                                   const compositor::Canvas& dst, const compositor::Rect& clip,
                                   float ox, float oy) {
  if (it.kind == WorldItem::Kind::Text) {
    const bool settled = it.sizeStable >= WorldItem::kSettleFrames;
    float s = 1;
    const TextImage* t = worldText(*it.text, it.fontPx * it.h, it.color, settled, s);
    if (!t) return;
    const float w = static_cast<float>(t->texW()) * s * it.w / std::max(it.h, 1e-4f);
    const float h = static_cast<float>(t->texH()) * s;
    const PlacedArea at =
        onPixels(it.cx - ox - w / 2, it.cy - oy - h / 2, w, h, t->texW(), t->texH());
    // The colour is in the image: only the fade is applied.
    const compositor::Paint fade{255, 255, 255, it.color.a};
    if (at.oneToOne)
      compositor::blend(dst, clip, t->image.view(), static_cast<int>(at.x), static_cast<int>(at.y),
                        fade);
    else
      compositor::blendScaled(dst, clip, t->image.view(), {at.x, at.y, at.w, at.h}, fade,
                              {compositor::Filter::Bilinear, {}});
    return;
  }
  const ArtInfo& art = world.art(it.sprite);
  if (!art.known) warnUnknown(rt, it.sprite);
  // An animation's steps are painted ahead at one size and scaled to the
  // size it is shown at; a still sprite is painted for its size.
  bool exact = it.sizeStable >= WorldItem::kSettleFrames && art.frames == 1;
  const ArtRegion part = visiblePart(rt, box, it);
  if (part.w < 0) return; // off the screen: nothing to paint or draw
  float w = it.w, h = it.h;
  if (!exact && art.frames == 1 && part.w == 0) {
    // Growing or shrinking: a few paintings one to one.
    w = sizeStepBelow(w);
    h = sizeStepBelow(h);
    exact = true;
  }
  // Turned sprites are turned as they are drawn: one upright painting
  // serves every step of a spin.
  const bool turned = it.rot != 0 && part.w == 0;
  const SpriteArt& t = sprites.get(it.sprite, rt.spriteName(it.sprite), w, h, turned ? 0 : it.rot,
                                   it.frame, exact || part.w > 0, part);
  if (!t.image) return;
  if (turned) {
    const compositor::Turn turn{it.cx - ox, it.cy - oy, it.rot, w / std::max(t.artW, 1.0f),
                                h / std::max(t.artH, 1.0f)};
    const compositor::Rect within =
        clip.intersect({static_cast<int>(std::floor(it.bounds.x0 - ox)),
                        static_cast<int>(std::floor(it.bounds.y0 - oy)),
                        static_cast<int>(std::ceil(it.bounds.x1 - it.bounds.x0)) + 1,
                        static_cast<int>(std::ceil(it.bounds.y1 - it.bounds.y0)) + 1});
    if (t.additive)
      compositor::addTurned(dst, within, t.view(), turn, it.color.a);
    else
      compositor::blendTurned(dst, within, t.view(), turn,
                              {it.color.r, it.color.g, it.color.b, it.color.a});
    return;
  }
  const PlacedArea at = placeArt(t, it.cx - ox, it.cy - oy, w, h);
  const compositor::ImageView v = t.view();
  const compositor::Paint paint{it.color.r, it.color.g, it.color.b, it.color.a};
  const bool flipped = it.flipX || it.flipY;
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  const compositor::Area area{at.x, at.y, at.w, at.h};
  if (t.additive) {
    if (at.oneToOne && !flipped) {
      if (white(it.color))
        compositor::add(dst, clip, v, x, y, it.color.a);
      else
        compositor::addTinted(dst, clip, v, x, y, paint);
    } else {
      compositor::addScaled(dst, clip, v, area, it.color.a,
                            {compositor::Filter::Nearest, {it.flipX, it.flipY}});
    }
    return;
  }
  if (at.oneToOne && !flipped)
    compositor::blend(dst, clip, v, x, y, paint);
  else
    compositor::blendScaled(
        dst, clip, v, area, paint,
        {at.oneToOne ? compositor::Filter::Nearest : compositor::Filter::Bilinear,
         {it.flipX, it.flipY}});
}

void FrameRenderer::Impl::repaintLayer(engine::Runtime& rt) {
  const IRect& a = box.pixelArea();
  const float ox = static_cast<float>(a.x), oy = static_cast<float>(a.y);
  const auto order = world.drawOrder();
  const std::size_t n = world.cachedCount();
  const compositor::Canvas canvas = layer.canvas();
  auto paintRegion = [&](const compositor::Rect& clip, const PixelRect* region) {
    compositor::fill(canvas, clip, clip, kBase);
    for (std::size_t i = 0; i < n; ++i)
      if (!region || order[i]->bounds.overlaps(*region))
        drawItem(rt, *order[i], canvas, clip, ox, oy);
  };
  if (world.fullRepaint() || !drawnOnce) {
    paintRegion(canvas.bounds(), nullptr);
  } else {
    for (const PixelRect& r : world.dirty()) {
      const int x0 = std::max(0, static_cast<int>(std::floor(r.x0 - ox)));
      const int y0 = std::max(0, static_cast<int>(std::floor(r.y0 - oy)));
      const int x1 = std::min(a.w, static_cast<int>(std::ceil(r.x1 - ox)));
      const int y1 = std::min(a.h, static_cast<int>(std::ceil(r.y1 - oy)));
      if (x1 <= x0 || y1 <= y0) continue;
      const PixelRect region{static_cast<float>(x0) + ox, static_cast<float>(y0) + oy,
                             static_cast<float>(x1) + ox, static_cast<float>(y1) + oy};
      paintRegion({x0, y0, x1 - x0, y1 - y0}, &region);
    }
  }
  world.cacheRepainted();
}

bool FrameRenderer::Impl::draw(engine::Runtime& rt, const compositor::Canvas& to, bool force) {
  // Another picture (or one of another size) holds nothing of the last frame.
  if (to.pixels != target.pixels || to.w != target.w || to.h != target.h ||
      to.stride != target.stride)
    force = true;
  target = to;
  takeAhead(false);
  if (rt.sceneLoads() != scene) {
    // A new scene's first frame paints what it shows; then its art is
    // painted ahead (prepareLevel) and play paints nothing.
    scene = rt.sceneLoads();
    sprites.setInPlay(false);
    sceneBegins = sprites.frame() + 1;
  }
  sprites.nextFrame();
  texts.nextFrame();
  world.build(rt, box);
  ui.collect(rt, box);
  if (drawnOnce && std::exchange(lastUi, ui.signature()) != ui.signature()) {
    // New interface art (a popup opening) is painted on all cores at once:
    // a big panel painted on one holds its first frame up for many.
    requests.clear();
    ui.requests(rt, requests);
    sprites.prepaint(requests);
  }
  moving.clear();
  world.changedRects(moving);
  const std::uint64_t signature = world.signature() * 31 + ui.signature();
  const bool layerChanged = world.fullRepaint() || !world.dirty().empty();
  if (!force && drawnOnce && !layerChanged && signature == lastSignature && invalidated.empty())
    return false;
  if (!drawnOnce) prepaint(rt);
  // A shake moves the whole picture of play: its frames, and the one that
  // ends it, are drawn whole (the layer is one copy).
  const engine::Vec2 shake = world.shake();
  const bool shaking = shake.x != 0 || shake.y != 0 || lastShake.x != 0 || lastShake.y != 0;
  lastShake = shake;
  const bool partial = drawnOnce && !force && !shaking && !world.fullRepaint() && findRegions();
  if (layerChanged || !drawnOnce) repaintLayer(rt);
  presented.clear();
  whole = !partial;
  if (partial) {
    for (const PixelRect& r : regions) {
      drawRegion(rt, r);
      presented.push_back(toRect(r));
    }
  } else {
    drawWhole(rt);
    presented.push_back(target.bounds());
  }
  invalidated.clear();
  lastSignature = signature;
  drawnOnce = true;
  // The art and texts of the scene before that this one does not show go
  // once its first frame is drawn (what it shows next is painted ahead
  // after it).
  if (std::exchange(sceneBegins, 0) != 0) {
    sprites.forgetUnusedSince(sprites.frame());
    texts.forgetUnusedSince(texts.frame());
  }
  return true;
}

bool FrameRenderer::Impl::findRegions() {
  // What differs from the frame still in the picture: the cached layer's
  // repaints, what changed on top of it (where it was and where it is),
  // and the interface's changes. Few and small: redraw just those.
  regions.clear();
  regions.insert(regions.end(), world.dirty().begin(), world.dirty().end());
  regions.insert(regions.end(), moving.begin(), moving.end());
  regions.insert(regions.end(), invalidated.begin(), invalidated.end());
  ui.changes(regions);
  const IRect& a = box.pixelArea();
  const PixelRect area{static_cast<float>(a.x), static_cast<float>(a.y),
                       static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h)};
  // Onto whole pixels inside the play area; merge what overlaps.
  std::size_t n = 0;
  for (PixelRect r : regions) {
    r = {std::floor(std::max(r.x0, area.x0)), std::floor(std::max(r.y0, area.y0)),
         std::ceil(std::min(r.x1, area.x1)), std::ceil(std::min(r.y1, area.y1))};
    if (r.x1 > r.x0 && r.y1 > r.y0) regions[n++] = r;
  }
  regions.resize(n);
  const float covered = mergeOverlapping(regions);
  return regions.size() <= 64 && covered < area.area() * 0.5f;
}

void FrameRenderer::Impl::drawWhole(engine::Runtime& rt) {
  const compositor::Rect area = toRect(box.pixelArea()).intersect(target.bounds());
  // The letterbox's bars, around the play area.
  const compositor::Rect all = target.bounds();
  compositor::fill(target, all, {0, 0, all.w, area.y}, kBars);
  compositor::fill(target, all, {0, area.bottom(), all.w, all.h - area.bottom()}, kBars);
  compositor::fill(target, all, {0, area.y, area.x, area.h}, kBars);
  compositor::fill(target, all, {area.right(), area.y, all.w - area.right(), area.h}, kBars);
  drawLayer(area);
  const auto order = world.drawOrder();
  const std::size_t over = world.overInterfaceStart();
  for (std::size_t i = world.cachedCount(); i < over; ++i)
    drawItem(rt, *order[i], target, area, 0, 0);
  ui.draw(rt, target, area);
  for (std::size_t i = over; i < order.size(); ++i) drawItem(rt, *order[i], target, area, 0, 0);
}

void FrameRenderer::Impl::drawLayer(const compositor::Rect& area) {
  const engine::Vec2 shake = world.shake();
  const int sx = static_cast<int>(shake.x), sy = static_cast<int>(shake.y);
  const IRect& a = box.pixelArea();
  const compositor::ImageView v = layer.view();
  compositor::copy(target, area, v, a.x + sx, a.y + sy);
  if (sx == 0 && sy == 0) return;
  // The strips a shake uncovers repeat the layer's edge: the backdrop goes
  // on past the screen, and a few pixels of it show no seam.
  auto stretch = [&](int fx, int fy, int fw, int fh, int tx, int ty, int tw, int th) {
    if (tw <= 0 || th <= 0) return;
    const compositor::ImageView from{v.pixels + static_cast<std::ptrdiff_t>(fy) * v.stride + fx, fw,
                                     fh, v.stride};
    compositor::blendScaled(target, area, from,
                            {static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tw),
                             static_cast<float>(th)},
                            {});
  };
  const int ax = std::abs(sx), ay = std::abs(sy);
  const int edgeX = sx > 0 ? 0 : a.w - 1, edgeY = sy > 0 ? 0 : a.h - 1;
  const int stripX = sx > 0 ? a.x : a.x + a.w - ax, stripY = sy > 0 ? a.y : a.y + a.h - ay;
  stretch(edgeX, 0, 1, a.h, stripX, a.y + sy, ax, a.h);
  stretch(0, edgeY, a.w, 1, a.x + sx, stripY, a.w, ay);
  // The corner both strips leave: the layer's corner pixel.
  stretch(edgeX, edgeY, 1, 1, stripX, stripY, ax, ay);
}

void FrameRenderer::Impl::drawRegion(engine::Runtime& rt, const PixelRect& r) {
  const IRect& a = box.pixelArea();
  const compositor::Rect clip = toRect(r).intersect(target.bounds());
  compositor::copy(target, clip, layer.view(), a.x, a.y);
  const auto order = world.drawOrder();
  const std::size_t over = world.overInterfaceStart();
  for (std::size_t i = world.cachedCount(); i < over; ++i)
    if (order[i]->bounds.overlaps(r)) drawItem(rt, *order[i], target, clip, 0, 0);
  ui.draw(rt, target, clip, &r);
  for (std::size_t i = over; i < order.size(); ++i)
    if (order[i]->bounds.overlaps(r)) drawItem(rt, *order[i], target, clip, 0, 0);
}

void FrameRenderer::Impl::spriteRequests(const engine::Runtime& rt, const Letterbox& box,
                                         const WorldList& list,
                                         std::vector<SpriteCache::Request>& out) {
  for (const WorldItem* it : list.drawOrder())
    if (it->kind == WorldItem::Kind::Sprite)
      if (const ArtRegion part = visiblePart(rt, box, *it); part.w >= 0)
        out.push_back({it->sprite, rt.spriteName(it->sprite), it->w, it->h,
                       part.w > 0 ? it->rot : 0.0f, it->frame, part});
}

void FrameRenderer::Impl::prepaint(engine::Runtime& rt) {
  requests.clear();
  spriteRequests(rt, box, world, requests);
  ui.requests(rt, requests);
  sprites.prepaint(requests);
}

void FrameRenderer::Impl::prepareLetters() {
  // The interface's letters at the sizes it shows them, and the digits
  // its counters step through.
  ui.forEachText([&](const std::string& text, int px, bool bold) {
    texts.prepare(text, px, bold);
    texts.prepare(kCounting, px, bold);
  });
}

void FrameRenderer::Impl::takeAhead(bool wait) {
  if (!ahead.valid()) return;
  if (!wait && ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::vector<PaintedArt> painted = ahead.get();
  sprites.adopt(painted);
  sprites.setInPlay(true);
}

void FrameRenderer::Impl::prepareLevel(engine::Runtime& rt, Ahead how) {
  takeAhead(true);
  inSteps.clear(); // what the scene before did not paint yet, it will not show
  nextStep = 0;
  // Everything the scene holds, shown or waiting as a template (pickups,
  // extra balls, flames, shards, explosions), is painted now for the sizes
  // play shows it at: a still sprite in the size steps it grows in, pulses
  // and shrinks through, an animation in every frame at its size (shown
  // bigger or smaller, it is scaled). Big art (the backdrop, the walls) was
  // painted for the first frame, clipped to the screen. Then the popups
  // the scene can open and the letters of its interface.
  const PixelMapping m = PixelMapping::of(rt.camera(), box);
  const IRect& a = box.pixelArea();
  const float limit = static_cast<float>(a.w) * static_cast<float>(a.h) / 16;
  requests.clear();
  auto known = [&](engine::SpriteId id, float w, float h, int frame) {
    for (const SpriteCache::Request& r : requests)
      if (r.id == id && r.w == w && r.h == h && r.frame == frame) return true;
    return false;
  };
  // What grows in from nothing (a level's bricks) grows to the size its
  // kind shows elsewhere: of the sprites of its family ("brick/...") with a
  // rect of the same size, the biggest.
  auto family = [&](engine::SpriteId id) {
    const std::string_view name = rt.spriteName(id);
    return name.substr(0, name.find('/'));
  };
  grownTo.clear();
  for (const auto& o : rt.objects()) {
    const engine::SpriteRenderer* sr = o->sprite();
    if (!sr || sr->sprite == engine::kNoSprite || sr->sprite >= rt.spriteCount()) continue;
    const engine::Vec3 s = o->lossyScale();
    const float w = std::fabs(sr->size.x * s.x), h = std::fabs(sr->size.y * s.y);
    bool found = false;
    for (Grown& g : grownTo)
      if (g.family == family(sr->sprite) && g.size.x == sr->size.x && g.size.y == sr->size.y) {
        g.w = std::max(g.w, w);
        g.h = std::max(g.h, h);
        found = true;
      }
    if (!found) grownTo.push_back({family(sr->sprite), sr->size, w, h});
  }
  for (const auto& o : rt.objects()) {
    engine::SpriteRenderer* sr = o->sprite();
    if (!sr || sr->sprite == engine::kNoSprite || sr->sprite >= rt.spriteCount()) continue;
    const std::string_view name = rt.spriteName(sr->sprite);
    const ArtInfo info = artInfo(name);
    const engine::Vec3 s = o->lossyScale();
    float w = std::fabs(sr->size.x * s.x) * m.ppu, h = std::fabs(sr->size.y * s.y) * m.ppu;
    if (w < 1 || h < 1)
      for (const Grown& g : grownTo)
        if (g.family == family(sr->sprite) && g.size.x == sr->size.x && g.size.y == sr->size.y) {
          w = g.w * m.ppu;
          h = g.h * m.ppu;
        }
    if (w < 1 || h < 1) continue;
    if (info.frames > 1) {
      // Every frame, drawn from the nearest painting, scaled: at its size
      // and half of it; a big one (an explosion, spawned at the scale of
      // the brick it comes from) at a quarter and an eighth of it.
      const bool big = w * h > limit;
      for (float f : {big ? 0.25f : 1.0f, big ? 0.125f : 0.5f}) {
        const float sw = std::round(w * f), sh = std::round(h * f);
        if (sw < 1 || sh < 1) continue;
        for (int k = 0; k < info.frames; ++k)
          if (!known(sr->sprite, sw, sh, k)) requests.push_back({sr->sprite, name, sw, sh, 0, k});
      }
      continue;
    }
    if (w * h > limit) continue;
    float lastW = -1, lastH = -1;
    for (float f = kGrowthSteps; f > 0; f *= 0.995f) {
      const float sw = sizeStepBelow(w * f), sh = sizeStepBelow(h * f);
      if (sw == lastW && sh == lastH) {
        if (sw <= 1 && sh <= 1) break;
        continue;
      }
      lastW = sw;
      lastH = sh;
      if (!known(sr->sprite, sw, sh, 0)) requests.push_back({sr->sprite, name, sw, sh, 0, 0});
    }
    // The size it settles at, painted exactly.
    if (!known(sr->sprite, std::round(w), std::round(h), 0))
      requests.push_back({sr->sprite, name, w, h, 0, 0});
  }
  ui.prepareAll(rt, box, requests, texts);
  sprites.setInPlay(false);
  sprites.takeWanted(requests);
  withinBudget(requests);
  prepareWorldLetters(rt, m.ppu);
  if (how == Ahead::Now) {
    sprites.prepaint(requests);
    sprites.setInPlay(true);
    return;
  }
  std::vector<SpriteCache::Request> missing;
  for (const SpriteCache::Request& r : requests)
    if (!sprites.has(r.id, r.w, r.h, r.degrees, r.frame, r.region, r.tint)) missing.push_back(r);
  if (how == Ahead::InSteps) {
    inSteps = std::move(missing);
    if (inSteps.empty()) sprites.setInPlay(true);
    return;
  }
  // The names are the runtime's, which outlives the renderer's draws.
  ahead = std::async(std::launch::async, [missing = std::move(missing)] {
    return SpriteCache::paintAhead(missing, 4);
  });
}

bool FrameRenderer::Impl::paintSomeAhead(std::chrono::steady_clock::duration budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  std::vector<SpriteCache::Request> one;
  while (nextStep < inSteps.size()) {
    const SpriteCache::Request& r = inSteps[nextStep++];
    // A frame may have needed it already.
    if (sprites.has(r.id, r.w, r.h, r.degrees, r.frame, r.region, r.tint)) continue;
    one.assign(1, r);
    std::vector<PaintedArt> painted = SpriteCache::paintAhead(one, 1);
    sprites.adopt(painted);
    if (std::chrono::steady_clock::now() >= until) break;
  }
  if (nextStep < inSteps.size()) return true;
  if (!inSteps.empty()) sprites.setInPlay(true);
  inSteps.clear();
  nextStep = 0;
  return false;
}

void FrameRenderer::Impl::withinBudget(std::vector<SpriteCache::Request>& list) const {
  // In the order asked (what the level shows and grows through first, then
  // its popups and effects), as much as the budget holds beside what is
  // painted already.
  std::size_t total = sprites.pixels(), n = 0;
  for (const SpriteCache::Request& r : list) {
    if (sprites.has(r.id, r.w, r.h, r.degrees, r.frame, r.region, r.tint)) {
      list[n++] = r;
      continue;
    }
    int bw = 0, bh = 0;
    artBitmapSize(r.name, std::max(1.0f, std::round(r.w)), std::max(1.0f, std::round(r.h)), 0, bw,
                  bh);
    const std::size_t px = static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh);
    if (total + px > sprites.budget()) continue;
    total += px;
    list[n++] = r;
  }
  list.resize(n);
}

void FrameRenderer::Impl::prepareWorldLetters(engine::Runtime& rt, float ppu) {
  // World texts (a score floating up from a brick) pop in and out: their
  // letters at each size step they pass through, and at their own size.
  for (const auto& o : rt.objects()) {
    const engine::TextMesh* tm = o->text();
    if (!tm || tm->text.empty()) continue;
    const float px = tm->fontSize * ppu * std::fabs(o->lossyScale().y);
    // They pop to twice their size at most.
    const float top = std::max(px, tm->fontSize * ppu) * 2;
    int last = 0;
    for (float f = 1; f <= top; f *= 1.05f) {
      const int step = textStep(f);
      if (step == last) continue;
      last = step;
      texts.prepare(tm->text, step, true);
      texts.prepare(kCounting, step, true);
    }
    const int settled = std::max(1, static_cast<int>(std::lround(px)));
    texts.prepare(tm->text, settled, true);
    texts.prepare(kCounting, settled, true);
  }
}

void FrameRenderer::Impl::warmSteps(engine::Runtime& rt) {
  // The steps a settled small sprite shows when it squashes, pulses or
  // pops (drawn one to one, see drawItem), painted while nothing moves
  // rather than in the frame that first shows each.
  const IRect& a = box.pixelArea();
  const float limit = static_cast<float>(a.w) * static_cast<float>(a.h) / 16;
  requests.clear();
  for (const WorldItem* it : world.drawOrder()) {
    if (it->kind != WorldItem::Kind::Sprite || !it->settled() || it->rot != 0) continue;
    if (world.art(it->sprite).frames > 1 || it->w * it->h > limit) continue;
    float lastW = -1, lastH = -1;
    for (float f = 1.0f; f >= 0.5f; f -= 0.02f) {
      const float w = sizeStepBelow(it->w * f), h = sizeStepBelow(it->h * f);
      if (w == lastW && h == lastH) continue;
      lastW = w;
      lastH = h;
      const bool known = std::any_of(requests.begin(), requests.end(), [&](const auto& r) {
        return r.id == it->sprite && r.w == w && r.h == h;
      });
      if (!known) requests.push_back({it->sprite, rt.spriteName(it->sprite), w, h, 0, 0});
    }
  }
  const bool play = sprites.inPlay();
  sprites.setInPlay(false);
  sprites.prepaint(requests);
  sprites.paintWanted();
  sprites.setInPlay(play);
}

FrameRenderer::FrameRenderer(TextRaster& text, std::ostream& err)
    : impl_(std::make_unique<Impl>(text, err)) {}
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::resize(const Letterbox& box) { impl_->resize(box); }
bool FrameRenderer::draw(engine::Runtime& rt, const compositor::Canvas& target, bool force) {
  return impl_->draw(rt, target, force);
}
bool FrameRenderer::presentsWhole() const { return impl_->whole; }
std::span<const compositor::Rect> FrameRenderer::presented() const { return impl_->presented; }
void FrameRenderer::invalidate(const compositor::Rect& r) {
  impl_->invalidated.push_back({static_cast<float>(r.x), static_cast<float>(r.y),
                                static_cast<float>(r.right()), static_cast<float>(r.bottom())});
}
bool FrameRenderer::animating() const { return impl_->world.animating(); }
void FrameRenderer::prepareLevel(engine::Runtime& rt, bool inBackground) {
  impl_->prepareLevel(rt, inBackground ? Impl::Ahead::InBackground : Impl::Ahead::Now);
}
void FrameRenderer::prepareLevelInSteps(engine::Runtime& rt) {
  impl_->prepareLevel(rt, Impl::Ahead::InSteps);
}
bool FrameRenderer::paintSomeAhead(std::chrono::microseconds budget) {
  return impl_->paintSomeAhead(budget);
}
bool FrameRenderer::preparing() const {
  return impl_->ahead.valid() || impl_->nextStep < impl_->inSteps.size();
}
void FrameRenderer::finishPreparing() {
  impl_->takeAhead(true);
  impl_->paintSomeAhead(std::chrono::steady_clock::duration::max() / 2);
}
void FrameRenderer::warmSteps(engine::Runtime& rt) { impl_->warmSteps(rt); }
void FrameRenderer::adopt(std::vector<PaintedArt>& painted) { impl_->sprites.adopt(painted); }

std::vector<PaintedArt> FrameRenderer::paintFirstFrame(engine::Runtime& rt, const Letterbox& box) {
  WorldList list({}, WorldList::Upkeep::Rebuild); // once: the window's own list keeps its watch
  list.build(rt, box);
  std::vector<SpriteCache::Request> requests;
  Impl::spriteRequests(rt, box, list, requests);
  UiDrawer ui;
  ui.collect(rt, box);
  ui.requests(rt, requests);
  // A few cores: the window opens meanwhile on another.
  return SpriteCache::paintAhead(requests, 4);
}

FrameRenderer::Counts FrameRenderer::counts() const {
  return {impl_->sprites.painted(), impl_->texts.glyphsRasterized(), impl_->sprites.imageCount(),
          impl_->sprites.pixels(), impl_->sprites.budget()};
}

void FrameRenderer::watchPaints(PaintWatcher watcher) { impl_->sprites.watch(std::move(watcher)); }

} // namespace platform
