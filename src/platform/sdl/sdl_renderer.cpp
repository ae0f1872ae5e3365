#include "platform/sdl/sdl_renderer.h"

#include "platform/sdl/cpu_blit.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

namespace platform {
namespace {

// What shows where nothing is drawn: the background's darkest tone.
constexpr SDL_Color kBase{12, 14, 38, 255};

void tint(SDL_Texture* t, engine::Color c) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
}

// Text sizes come in steps of about a fifth, so a shrinking label reuses a
// few renderings instead of making one per frame.
int textStep(float px) {
  if (px <= 8) return std::max(1, static_cast<int>(std::ceil(px)));
  return static_cast<int>(std::ceil(std::exp2(std::ceil(std::log2(px) * 4) / 4)));
}

} // namespace

GameRenderer::GameRenderer(SDL_Renderer* renderer, const FontFiles& fonts, std::ostream& err,
                           bool keepsFrame)
    : renderer_(renderer), err_(err), sprites_(renderer, keepsFrame),
      texts_(renderer, fonts.regular, fonts.bold, err),
      world_([this](const std::string& text, float pixelHeight, engine::Color color, bool settled) {
        return measure(text, pixelHeight, color, settled);
      }),
      ui_(renderer, sprites_, texts_, keepsFrame), keepsFrame_(keepsFrame) {
  moving_.reserve(256);
  regions_.reserve(256);
  invalidated_.reserve(16);
  presented_.reserve(64);
}

GameRenderer::~GameRenderer() {
  if (layer_) SDL_DestroyTexture(layer_);
}

void GameRenderer::resize(const Letterbox& box) {
  box_ = box;
  sprites_.clear();
  texts_.clear();
  // Room for the art of a few screens' worth of pixels.
  const IRect& a = box.pixelArea();
  sprites_.setBudget(static_cast<std::size_t>(a.w) * a.h * 3 + (1u << 20));
  if (layer_) SDL_DestroyTexture(layer_);
  // Opaque: in the window's own format where frames are drawn on the CPU,
  // so copying from it is a plain copy of memory, not a conversion.
  layer_ = SDL_CreateTexture(renderer_, layerFormat(), SDL_TEXTUREACCESS_TARGET, a.w, a.h);
  if (layer_) SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
  world_.invalidateCache();
  drawnOnce_ = false;
}

Uint32 GameRenderer::layerFormat() const {
  const Uint32 argb = SDL_PIXELFORMAT_ARGB8888;
  if (!keepsFrame_) return argb;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  const Uint32 f = window ? SDL_GetWindowPixelFormat(window) : argb;
  return SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_INDEXED(f) ? f : argb;
}

void GameRenderer::warnUnknown(engine::Runtime& rt, engine::SpriteId id) {
  if (id >= warned_.size()) warned_.resize(id + 1u, false);
  if (warned_[id]) return;
  warned_[id] = true;
  err_ << "Renderer: no art for the sprite '" << rt.spriteName(id) << "'; drawn as a plain tile\n";
}

ArtRegion GameRenderer::visiblePart(const engine::Runtime& rt, const Letterbox& box,
                                    const WorldItem& it) {
  // Big sprites reaching past the screen (background, walls) are painted
  // only where they show: less to paint and store, and SDL draws them
  // without an intermediate copy.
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

const TextTexture* GameRenderer::worldText(const std::string& text, float pixelHeight,
                                           engine::Color color, bool settled, float& scale) {
  const int px =
      settled ? std::max(1, static_cast<int>(std::lround(pixelHeight))) : textStep(pixelHeight);
  scale = settled ? 1.0f : pixelHeight / static_cast<float>(px);
  return texts_.get(text, px, true, true, {color.r, color.g, color.b, 255});
}

engine::Vec2 GameRenderer::measure(const std::string& text, float pixelHeight, engine::Color color,
                                   bool settled) {
  float s = 1;
  const TextTexture* t = worldText(text, pixelHeight, color, settled, s);
  if (!t) return {};
  return {static_cast<float>(t->texW) * s, static_cast<float>(t->texH) * s};
}

void GameRenderer::drawItem(engine::Runtime& rt, const WorldItem& it, float ox, float oy) {
  if (it.kind == WorldItem::Kind::Text) {
    const bool settled = it.sizeStable >= WorldItem::kSettleFrames;
    float s = 1;
    const TextTexture* t = worldText(*it.text, it.fontPx * it.h, it.color, settled, s);
    if (!t) return;
    SDL_SetTextureAlphaMod(t->texture, it.color.a); // the colour is in the texture
    const float w = static_cast<float>(t->texW) * s * it.w / std::max(it.h, 1e-4f);
    const float h = static_cast<float>(t->texH) * s;
    const SDL_FRect dst =
        onPixels({it.cx - ox - w / 2, it.cy - oy - h / 2, w, h}, t->texW, t->texH);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
    return;
  }
  const ArtInfo& art = world_.art(it.sprite);
  if (!art.known) warnUnknown(rt, it.sprite);
  bool exact = it.sizeStable >= WorldItem::kSettleFrames;
  const ArtRegion part = visiblePart(rt, box_, it);
  if (part.w < 0) return; // off the screen: nothing to paint or draw
  float w = it.w, h = it.h;
  if (!exact && keepsFrame_ && art.frames == 1 && part.w == 0) {
    // Growing or shrinking on the CPU: a few paintings one to one.
    w = sizeStepBelow(w);
    h = sizeStepBelow(h);
    exact = true;
  }
  const SpriteTexture& t = sprites_.get(it.sprite, rt.spriteName(it.sprite), w, h, it.rot, it.frame,
                                        exact || part.w > 0, part);
  if (!t.texture && !t.pixels) return;
  if (t.pixels && onWindow_ && !it.flipX && !it.flipY && it.color.r == 255 && it.color.g == 255 &&
      it.color.b == 255) {
    // Light added on the CPU: the renderer's own blit of it is its slowest.
    SDL_RenderFlush(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    if (SDL_RectEmpty(&clip) && surface) clip = {0, 0, surface->w, surface->h};
    const SDL_FRect where = placeTexture(t, it.cx - ox, it.cy - oy, w, h);
    if (addOnto(surface, clip, {t.pixels, t.texW, t.texH}, where, it.color.a)) return;
  }
  SDL_Texture* texture = sprites_.textureFor(t);
  if (!texture) return;
  tint(texture, it.color);
  const SDL_FRect dst = placeTexture(t, it.cx - ox, it.cy - oy, w, h);
  const int flip = (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip)
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  else
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void GameRenderer::repaintLayer(engine::Runtime& rt) {
  onWindow_ = false;
  if (!layer_) return;
  SDL_SetRenderTarget(renderer_, layer_);
  const IRect& a = box_.pixelArea();
  const float ox = static_cast<float>(a.x), oy = static_cast<float>(a.y);
  const auto order = world_.drawOrder();
  const std::size_t n = world_.cachedCount();
  auto paintRegion = [&](const SDL_Rect* clip, const PixelRect* region) {
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBase.r, kBase.g, kBase.b, kBase.a);
    if (clip)
      SDL_RenderFillRect(renderer_, clip);
    else
      SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < n; ++i)
      if (!region || order[i]->bounds.overlaps(*region)) drawItem(rt, *order[i], ox, oy);
  };
  if (world_.fullRepaint() || !drawnOnce_) {
    paintRegion(nullptr, nullptr);
  } else {
    for (const PixelRect& r : world_.dirty()) {
      const int x0 = std::max(0, static_cast<int>(std::floor(r.x0 - ox)));
      const int y0 = std::max(0, static_cast<int>(std::floor(r.y0 - oy)));
      const int x1 = std::min(a.w, static_cast<int>(std::ceil(r.x1 - ox)));
      const int y1 = std::min(a.h, static_cast<int>(std::ceil(r.y1 - oy)));
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
      const PixelRect region{static_cast<float>(x0) + ox, static_cast<float>(y0) + oy,
                             static_cast<float>(x1) + ox, static_cast<float>(y1) + oy};
      paintRegion(&clip, &region);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  world_.cacheRepainted();
}

bool GameRenderer::draw(engine::Runtime& rt, bool force) {
  sprites_.nextFrame();
  texts_.nextFrame();
  world_.build(rt, box_);
  ui_.collect(rt, box_);
  if (drawnOnce_ && std::exchange(lastUi_, ui_.signature()) != ui_.signature()) {
    // New interface art (a popup opening) is painted on all cores at once:
    // a big panel painted on one holds its first frame up for many.
    requests_.clear();
    ui_.requests(rt, requests_);
    sprites_.prepaint(requests_);
  }
  moving_.clear();
  world_.changedRects(moving_);
  const std::uint64_t signature = world_.signature() * 31 + ui_.signature();
  const bool layerChanged = world_.fullRepaint() || !world_.dirty().empty();
  if (!force && drawnOnce_ && !layerChanged && signature == lastSignature_ && invalidated_.empty())
    return false;
  if (!drawnOnce_) prepaint(rt);
  // A shake moves the whole picture of play: its frames, and the one that
  // ends it, are drawn whole (the layer is one copy).
  const engine::Vec2 shake = world_.shake();
  const bool shaking = shake.x != 0 || shake.y != 0 || lastShake_.x != 0 || lastShake_.y != 0;
  lastShake_ = shake;
  const bool partial =
      keepsFrame_ && drawnOnce_ && !force && !shaking && !world_.fullRepaint() && findRegions();
  if (layerChanged || !drawnOnce_) repaintLayer(rt);
  presented_.clear();
  whole_ = !partial;
  if (partial) {
    for (const PixelRect& r : regions_) {
      drawRegion(rt, r);
      presented_.push_back({static_cast<int>(r.x0), static_cast<int>(r.y0),
                            static_cast<int>(r.x1 - r.x0), static_cast<int>(r.y1 - r.y0)});
    }
  } else {
    drawWhole(rt);
  }
  invalidated_.clear();
  lastSignature_ = signature;
  drawnOnce_ = true;
  return true;
}

bool GameRenderer::findRegions() {
  // What differs from the frame still in the back buffer: the cached
  // layer's repaints, what changed on top of it (where it was and where it
  // is), and the interface's changes. Few and small: redraw just those.
  regions_.clear();
  regions_.insert(regions_.end(), world_.dirty().begin(), world_.dirty().end());
  regions_.insert(regions_.end(), moving_.begin(), moving_.end());
  regions_.insert(regions_.end(), invalidated_.begin(), invalidated_.end());
  ui_.changes(regions_);
  const IRect& a = box_.pixelArea();
  const PixelRect area{static_cast<float>(a.x), static_cast<float>(a.y),
                       static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h)};
  // Onto whole pixels inside the play area; merge what overlaps.
  std::size_t n = 0;
  for (PixelRect r : regions_) {
    r = {std::floor(std::max(r.x0, area.x0)), std::floor(std::max(r.y0, area.y0)),
         std::ceil(std::min(r.x1, area.x1)), std::ceil(std::min(r.y1, area.y1))};
    if (r.x1 > r.x0 && r.y1 > r.y0) regions_[n++] = r;
  }
  regions_.resize(n);
  const float covered = mergeOverlapping(regions_);
  return regions_.size() <= 64 && covered < area.area() * 0.5f;
}

void GameRenderer::drawWhole(engine::Runtime& rt) {
  onWindow_ = keepsFrame_;
  const IRect& a = box_.pixelArea();
  const SDL_Rect area{a.x, a.y, a.w, a.h};
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (a.x > 0 || a.y > 0 || a.w < outW || a.h < outH) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, &area);
  if (layer_) drawLayer(area);
  const auto order = world_.drawOrder();
  const std::size_t over = world_.overInterfaceStart();
  for (std::size_t i = world_.cachedCount(); i < over; ++i) drawItem(rt, *order[i], 0, 0);
  ui_.draw(rt);
  for (std::size_t i = over; i < order.size(); ++i) drawItem(rt, *order[i], 0, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void GameRenderer::drawLayer(const SDL_Rect& area) {
  const engine::Vec2 shake = world_.shake();
  const int sx = static_cast<int>(shake.x), sy = static_cast<int>(shake.y);
  const SDL_Rect moved{area.x + sx, area.y + sy, area.w, area.h};
  SDL_RenderCopy(renderer_, layer_, nullptr, &moved);
  if (sx == 0 && sy == 0) return;
  // The strips a shake uncovers repeat the layer's edge: the backdrop goes
  // on past the screen, and a few pixels of it show no seam.
  auto stretch = [&](SDL_Rect from, SDL_Rect to) {
    if (to.w > 0 && to.h > 0) SDL_RenderCopy(renderer_, layer_, &from, &to);
  };
  const int ax = std::abs(sx), ay = std::abs(sy);
  stretch({sx > 0 ? 0 : area.w - 1, 0, 1, area.h},
          {sx > 0 ? area.x : area.x + area.w - ax, area.y + sy, ax, area.h});
  stretch({0, sy > 0 ? 0 : area.h - 1, area.w, 1},
          {area.x + sx, sy > 0 ? area.y : area.y + area.h - ay, area.w, ay});
  // The corner both strips leave: the layer's corner pixel.
  stretch({sx > 0 ? 0 : area.w - 1, sy > 0 ? 0 : area.h - 1, 1, 1},
          {sx > 0 ? area.x : area.x + area.w - ax, sy > 0 ? area.y : area.y + area.h - ay, ax, ay});
}

void GameRenderer::drawRegion(engine::Runtime& rt, const PixelRect& r) {
  onWindow_ = keepsFrame_;
  const IRect& a = box_.pixelArea();
  const SDL_Rect dst{static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1 - r.x0),
                     static_cast<int>(r.y1 - r.y0)};
  const SDL_Rect src{dst.x - a.x, dst.y - a.y, dst.w, dst.h};
  SDL_RenderSetClipRect(renderer_, &dst);
  if (layer_) SDL_RenderCopy(renderer_, layer_, &src, &dst);
  const auto order = world_.drawOrder();
  const std::size_t over = world_.overInterfaceStart();
  for (std::size_t i = world_.cachedCount(); i < over; ++i)
    if (order[i]->bounds.overlaps(r)) drawItem(rt, *order[i], 0, 0);
  ui_.draw(rt, &r);
  for (std::size_t i = over; i < order.size(); ++i)
    if (order[i]->bounds.overlaps(r)) drawItem(rt, *order[i], 0, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void GameRenderer::prepaint(engine::Runtime& rt) {
  requests_.clear();
  for (const WorldItem* it : world_.drawOrder())
    if (it->kind == WorldItem::Kind::Sprite)
      if (const ArtRegion part = visiblePart(rt, box_, *it); part.w >= 0)
        requests_.push_back(
            {it->sprite, rt.spriteName(it->sprite), it->w, it->h, it->rot, it->frame, part});
  ui_.requests(rt, requests_);
  sprites_.prepaint(requests_);
}

std::vector<SpriteCache::Painted> GameRenderer::paintFirstFrame(engine::Runtime& rt,
                                                                const Letterbox& box) {
  WorldList list;
  list.build(rt, box);
  std::vector<SpriteCache::Request> requests;
  for (const WorldItem* it : list.drawOrder())
    if (it->kind == WorldItem::Kind::Sprite)
      if (const ArtRegion part = visiblePart(rt, box, *it); part.w >= 0)
        requests.push_back(
            {it->sprite, rt.spriteName(it->sprite), it->w, it->h, it->rot, it->frame, part});
  UiDrawer ui;
  ui.collect(rt, box);
  ui.requests(rt, requests);
  // A few cores: the window opens meanwhile on another.
  return SpriteCache::paintAhead(requests, 4);
}

void GameRenderer::warmUp(engine::Runtime& rt) {
  // What appears later (pickups, extra balls, a ball's flame) is painted
  // now at the size it has in its template. Animated art and art bigger
  // than a sixteenth of the screen wait until first shown: effects are
  // often resized when spawned, and a guess would cost memory for nothing.
  const PixelMapping m = PixelMapping::of(rt.camera(), box_);
  const IRect& a = box_.pixelArea();
  const float limit = static_cast<float>(a.w) * static_cast<float>(a.h) / 16;
  requests_.clear();
  for (const auto& o : rt.objects()) {
    engine::SpriteRenderer* sr = o->sprite();
    if (!sr || sr->sprite == engine::kNoSprite || sr->sprite >= rt.spriteCount()) continue;
    if (artInfo(rt.spriteName(sr->sprite)).frames > 1) continue;
    const engine::Vec3 s = o->lossyScale();
    const float w = std::fabs(sr->size.x * s.x) * m.ppu, h = std::fabs(sr->size.y * s.y) * m.ppu;
    if (w < 1 || h < 1 || w * h > limit) continue;
    requests_.push_back({sr->sprite, rt.spriteName(sr->sprite), w, h, 0, 0});
  }
  sprites_.prepaint(requests_);
}

void GameRenderer::warmSteps(engine::Runtime& rt) {
  // The steps a settled small sprite shows when it squashes, pulses or
  // pops (drawn one to one on the CPU, see drawItem), painted while
  // nothing moves rather than in the frame that first shows each.
  if (!keepsFrame_) return;
  const IRect& a = box_.pixelArea();
  const float limit = static_cast<float>(a.w) * static_cast<float>(a.h) / 16;
  requests_.clear();
  for (const WorldItem* it : world_.drawOrder()) {
    if (it->kind != WorldItem::Kind::Sprite || !it->settled() || it->rot != 0) continue;
    if (world_.art(it->sprite).frames > 1 || it->w * it->h > limit) continue;
    float lastW = -1, lastH = -1;
    for (float f = 1.0f; f >= 0.5f; f -= 0.02f) {
      const float w = sizeStepBelow(it->w * f), h = sizeStepBelow(it->h * f);
      if (w == lastW && h == lastH) continue;
      lastW = w;
      lastH = h;
      const bool known = std::any_of(requests_.begin(), requests_.end(), [&](const auto& r) {
        return r.id == it->sprite && r.w == w && r.h == h;
      });
      if (!known) requests_.push_back({it->sprite, rt.spriteName(it->sprite), w, h, 0, 0});
    }
  }
  sprites_.prepaint(requests_);
}

} // namespace platform
