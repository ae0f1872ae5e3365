/*
 * Turns widget trees into a flat list of draw commands, tells which screen areas differ from the
 * list before, and paints the list. collect() comes first: it swaps the old list aside, visits
 * each canvas's widgets to append commands, then gives each command a digest and a bounding rect.
 * changes() compares the two lists, requests() names the art needed, and draw() replays the
 * commands in the order they were appended, so later ones lie on top. The scale members are set
 * per canvas during collection and are read by the visiting code. prepareAll() works apart from
 * the lists, asking ahead for the art and letters that widgets may need.
 */
#include "platform/render/ui_drawer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {

// Multiplies two colours channel by channel, with 255 standing for one. Adding 127 before dividing
// rounds to nearest, so white leaves the other colour as it is: (205 * 255 + 127) / 255 = 205.
engine::Color times(engine::Color a, engine::Color b) {
  auto m = [](unsigned char x, unsigned char y) {
    return static_cast<unsigned char>((static_cast<unsigned>(x) * y + 127) / 255);
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Scales the alpha alone, with the factor held to 0..1 so the cast back to a byte cannot overflow.
// Half of 255 is 127.5 and rounds to 128.
engine::Color fade(engine::Color c, float alpha) {
  c.a = static_cast<unsigned char>(
      std::lround(static_cast<float>(c.a) * std::clamp(alpha, 0.0f, 1.0f)));
  return c;
}

// Leaves the alpha out, so a text that is fading keeps asking for the same image.
std::uint32_t rgb(engine::Color c) { return (std::uint32_t{c.r} << 16) | (c.g << 8) | c.b; }

compositor::Paint paintOf(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// The result depends on the order of the calls, so the same commands in another order give another
// signature.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// The raw bit pattern, so that floats can be hashed exactly: the smallest move of a rect changes
// the digest.
std::uint64_t bits(float f) {
  std::uint32_t u;
  __builtin_memcpy(&u, &f, sizeof u);
  return u;
}

// The image drawn so that its painted rect (without margin) fills `dst`.
PlacedArea spread(const SpriteArt& t, const compositor::Area& dst) {
  return placeArt(t, dst.x + dst.w / 2, dst.y + dst.h / 2, dst.w, dst.h);
}

} // namespace

UiDrawer::UiDrawer(SpriteCache& sprites, TextImages& texts) : sprites_(sprites), texts_(&texts) {
  cmds_.reserve(512);
  last_.reserve(512);
  canvases_.reserve(16);
}

namespace {
// Gives the collect-only drawer something to bind its reference to. There is one cache per thread,
// so drawers collecting on different threads do not share one, and the reference holds for as long
// as its thread runs.
SpriteCache& noSprites() {
  thread_local SpriteCache none;
  return none;
}
} // namespace

// With texts_ null, finish() skips measuring texts, but drawText() uses the pointer unchecked, so
// a drawer made this way must not be asked to draw.
UiDrawer::UiDrawer() : sprites_(noSprites()), texts_(nullptr) {
  cmds_.reserve(512);
  last_.reserve(512);
  canvases_.reserve(8);
}

// Widget rects have y growing up, so the top left corner is at r.y + r.h; pixels grow down from
// there. Relies on box_, scale_ and k_ being set for the canvas at hand, which collect() does
// before visiting it.
compositor::Area UiDrawer::toPixels(const engine::Rect& r) const {
  const engine::Vec2 topLeft = box_.screenToPixel(scale_.toScreen(engine::Vec2{r.x, r.y + r.h}));
  return {topLeft.x, topLeft.y, r.w * k_, r.h * k_};
}

void UiDrawer::collect(engine::Runtime& rt, const Letterbox& box) {
  box_ = box;
  if (!sparkle_) {
    sparkle_ = rt.sprite("ui/sparkle");
    bar_ = rt.sprite("ui/bar");
    barFill_ = rt.sprite("ui/bar_fill");
  }
  // Runs just for sprites registered since the last call, keeping arts_ indexed by sprite id. Id 0
  // means no sprite and gets an empty entry so that the other indices line up.
  for (std::size_t id = arts_.size(); id < rt.spriteCount(); ++id)
    arts_.push_back(id == 0 ? ArtInfo{}
                            : artInfo(rt.spriteName(static_cast<engine::SpriteId>(id))));
  // The previous commands become the ones changes() compares against, and the older buffer is
  // reused. Their text pointers may be stale by now, so of last_ just the looks and bounds may be
  // read.
  std::swap(cmds_, last_);
  cmds_.clear();
  // Opens the reserved capacity for canvasesInOrder() to write into, then the next line cuts it to
  // the count returned. Without the reserve in the constructors there would be no room on the
  // first call.
  canvases_.resize(canvases_.capacity());
  canvases_.resize(engine::canvasesInOrder(rt, canvases_));
  for (const engine::GameObject* c : canvases_) {
    // Each canvas in its own units: a world canvas through the camera, with
    // only what the screen shows of it visited.
    const auto& canvas = *c->get<engine::Canvas>();
    // Must be set before the widgets are visited: toPixels() and visit() read both, and they
    // differ from canvas to canvas.
    scale_ = canvas.mapping(rt.screen());
    k_ = scale_.scale * box.pixelScale();
    const engine::Rect view = canvas.visibleRect();
    engine::forEachWidget(*c, &view,
                          [&](const engine::GameObject& o, const engine::Widget&,
                              const engine::WidgetPlace& place) { visit(rt, o, place); });
  }
  std::uint64_t h = 0x84222325cbf29ce4ull;
  for (UiCommand& c : cmds_) {
    finish(c);
    h = mix(h, c.look);
  }
  signature_ = h;
}

// Fills in the digest that changes() and the signature compare, and the bounds that draw() and
// changes() use.
void UiDrawer::finish(UiCommand& c) {
  std::uint64_t h = static_cast<std::uint64_t>(c.kind) | (std::uint64_t{c.sprite} << 8);
  h = mix(h, (std::uint64_t{c.color.r} << 24) | (c.color.g << 16) | (c.color.b << 8) | c.color.a);
  h = mix(h, bits(c.dst.x) | (bits(c.dst.y) << 32));
  h = mix(h, bits(c.dst.w) | (bits(c.dst.h) << 32));
  h = mix(h, bits(c.amount) | (std::uint64_t(c.px) << 32) | (std::uint64_t(c.fill) << 40));
  // Hashes the characters and not the pointer, so a label whose string is rewritten in place still
  // counts as changed.
  if (c.text) h = mix(h, std::hash<std::string>{}(*c.text) ^ (std::uint64_t(c.align) << 3));
  c.look = h;
  // Reach: art margins around the rect; a text as wide as it renders.
  PixelRect b{c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h};
  if (c.kind == UiCommand::Kind::Sprite || c.kind == UiCommand::Kind::Bar) {
    // The pad is a fraction of the rect's shorter side, plus two pixels of slack: 0.1 on a 200 by
    // 50 rect gives 0.1 * 50 + 2 = 7 pixels on each side.
    const float pad =
        (c.sprite < arts_.size() ? arts_[c.sprite].pad : 0) * std::min(c.dst.w, c.dst.h) + 2;
    b = {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
  } else if (c.kind == UiCommand::Kind::Text) {
    if (const TextImage* t =
            texts_ ? texts_->get(*c.text, c.px, c.bold, c.shadow, rgb(c.color)) : nullptr) {
      // The full image size, not half, is taken to both sides of the centre, which covers any
      // alignment. A text 100 wide, left aligned in a rect from 0 to 40, reaches about 100; the
      // box here runs from -80 to 120.
      const float w = static_cast<float>(t->texW()) * c.scale,
                  hh = static_cast<float>(t->texH()) * c.scale;
      b.unite({c.dst.x + c.dst.w / 2 - w, c.dst.y + c.dst.h / 2 - hh, c.dst.x + c.dst.w / 2 + w,
               c.dst.y + c.dst.h / 2 + hh});
    }
    b = {b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
  }
  c.bounds = b;
}

// Commands are matched by position, and where they differ both the old and the new place need
// repainting. If A, B, C becomes A, C, then C is compared with B and both rects go out, followed
// by the old C from the tail. Rects are appended to `out` and may overlap.
void UiDrawer::changes(std::vector<PixelRect>& out) const {
  const std::size_t n = std::min(cmds_.size(), last_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (cmds_[i].look != last_[i].look) {
      out.push_back(last_[i].bounds);
      out.push_back(cmds_[i].bounds);
    }
  for (std::size_t i = n; i < cmds_.size(); ++i) out.push_back(cmds_[i].bounds);
  for (std::size_t i = n; i < last_.size(); ++i) out.push_back(last_[i].bounds);
}

void UiDrawer::visit(engine::Runtime&, const engine::GameObject& o,
                     const engine::WidgetPlace& place) {
  if (place.alpha <= 0) return;
  compositor::Area dst = toPixels(place.rect);
  // A button's icon and caption are its children: they take its tint and
  // sink with it.
  const engine::GameObject* owner = &o;
  const engine::Button* button = nullptr;
  // Finds the nearest button, starting at the widget itself and stopping at the canvas. When there
  // is none, the last lookup leaves `button` null.
  for (; owner && !owner->get<engine::Canvas>(); owner = owner->parent())
    if ((button = owner->get<engine::Button>())) break;
  engine::Color tinted{255, 255, 255, 255};
  if (button) {
    tinted = button->tint();
    if (button->held()) {
      // Sinks under the finger: darker and a little smaller, about the
      // button's centre.
      tinted = times(tinted, {205, 205, 215, 255});
      compositor::Area around = dst;
      if (owner != &o)
        if (const auto at = engine::placeOf(*owner)) around = toPixels(at->rect);
      // Children shrink about the button's centre, not their own, so the group stays together. For
      // a button spanning 100 to 300 the centre is 200, and an icon at 120, 40 wide, moves to 200
      // - 80 * 0.94 = 124.8 and becomes 37.6 wide.
      const float cx = around.x + around.w / 2, cy = around.y + around.h / 2;
      dst = {cx + (dst.x - cx) * 0.94f, cy + (dst.y - cy) * 0.94f, dst.w * 0.94f, dst.h * 0.94f};
    }
  }
  // The size at rest, free of the place's scale and of the press above. Art is asked for at this
  // size and stretched to `dst`, so an animated widget does not need a new painting at each step.
  const float natW = place.natural.x * k_, natH = place.natural.y * k_;
  const float scale = std::fabs(place.scale.y);
  // The backdrop covers the whole pixel area, not the panel's rect, and is appended first so that
  // the panel's own image lies over it.
  if (const engine::Panel* panel = o.get<engine::Panel>()) {
    UiCommand c;
    c.kind = UiCommand::Kind::Fill;
    c.color = fade(panel->backdrop, place.alpha);
    const IRect& a = box_.pixelArea();
    c.dst = {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
             static_cast<float>(a.h)};
    if (c.color.a > 0) cmds_.push_back(c);
  }
  if (const engine::Image* img = o.get<engine::Image>(); img && img->sprite != engine::kNoSprite) {
    UiCommand c;
    c.sprite = img->sprite;
    c.color = fade(times(img->color, tinted), place.alpha);
    c.dst = dst;
    c.natW = natW;
    c.natH = natH;
    if (img->preserveAspect) {
      // The largest square that fits, centred: a 200 by 80 rect gives a side of 80, moved 60 to
      // the right. prepareAll() makes the same choice, so the art it asks for matches.
      const float side = std::min(dst.w, dst.h);
      c.dst = {dst.x + (dst.w - side) / 2, dst.y + (dst.h - side) / 2, side, side};
      c.natW = c.natH = std::min(natW, natH);
    }
    c.fill = img->fillMethod;
    c.amount = std::clamp(img->fillAmount, 0.0f, 1.0f);
    if (c.amount > 0 && c.color.a > 0) cmds_.push_back(c);
  }
  if (const engine::Slider* s = o.get<engine::Slider>()) {
    UiCommand c;
    c.sprite = s->track ? s->track : bar_;
    c.color = fade(times(s->trackColor, tinted), place.alpha);
    c.dst = dst;
    c.natW = natW;
    c.natH = natH;
    cmds_.push_back(c);
    // The same command goes on as the fill, keeping the track's rect and natural size. An empty
    // slider shows its track alone.
    c.kind = UiCommand::Kind::Bar;
    c.sprite = s->fill ? s->fill : barFill_;
    c.color = fade(times(s->fillColor, tinted), place.alpha);
    c.amount = s->normalized();
    if (c.amount > 0) cmds_.push_back(c);
  }
  if (const engine::Label* l = o.get<engine::Label>(); l && !l->text.empty()) {
    UiCommand c;
    c.kind = UiCommand::Kind::Text;
    c.color = fade(times(l->color, tinted), place.alpha);
    c.dst = dst;
    // Points at the label's own string, so the commands must be drawn before the label is changed
    // or destroyed.
    c.text = &l->text;
    // Rounded from the size at rest; the animation scale travels apart in c.scale, so a growing
    // label reuses one text image.
    c.px = static_cast<int>(std::lround(l->fontSize * k_));
    c.bold = l->bold;
    c.shadow = l->shadow;
    c.align = l->align;
    c.scale = scale;
    if (c.color.a > 0 && c.px > 0) cmds_.push_back(c);
  }
  if (const engine::ParticleBurst* pb = o.get<engine::ParticleBurst>()) {
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    for (const auto& p : pb->particles()) {
      // The floor on the lifetime avoids a division by zero. Halfway through its life a particle
      // has 1 - 0.5 * 0.5 = 0.75 of its size and 1 - 0.25 = 0.75 of its alpha; at the end it has
      // half its size and no alpha.
      const float life = p.age / std::max(p.life, 1e-3f);
      const float sz = p.size * k_ * scale * (1 - 0.5f * life);
      UiCommand c;
      c.sprite = pb->sprite ? pb->sprite : sparkle_;
      c.color = fade(pb->color, place.alpha * (1 - life * life));
      c.dst = {cx + p.pos.x * k_ * place.scale.x - sz / 2,
               cy - p.pos.y * k_ * place.scale.y - sz / 2, sz, sz};
      // Particles share one painted size, so a burst paints nothing new.
      c.natW = c.natH = std::round(pb->size * k_);
      c.particle = true;
      cmds_.push_back(c);
    }
  }
}

namespace {

// Every widget under `o`, shown or hidden, with its place.
template <class Fn>
void visitAll(const engine::GameObject& o, const engine::detail::Frame& f, Fn& fn) {
  // Skips the whole subtree, as objects about to be removed need nothing prepared.
  if (o.removalRequested()) return;
  engine::detail::Frame next = f;
  if (const engine::Widget* w = o.get<engine::Widget>()) {
    engine::WidgetPlace place;
    next = engine::detail::childFrame(f, *w, o, place);
    fn(o, place);
  }
  // An object without a widget passes its parent's frame on unchanged, so widgets below it are
  // still placed.
  for (const engine::GameObject* c : o.children()) visitAll(*c, next, fn);
}

} // namespace

void UiDrawer::prepareAll(engine::Runtime& rt, const Letterbox& box,
                          std::vector<SpriteCache::Request>& out, TextImages& texts) {
  if (!sparkle_) {
    sparkle_ = rt.sprite("ui/sparkle");
    bar_ = rt.sprite("ui/bar");
    barFill_ = rt.sprite("ui/bar_fill");
  }
  for (const auto& obj : rt.objects()) {
    const engine::Canvas* canvas = obj->get<engine::Canvas>();
    if (!canvas) continue;
    // Computed as in collect(), so the sizes match those drawn later, but kept local: preparing
    // leaves the members used for collection alone.
    const float k = canvas->mapping(rt.screen()).scale * box.pixelScale();
    auto art = [&](engine::SpriteId id, float w, float h, std::uint32_t tint) {
      if (id != engine::kNoSprite && id < rt.spriteCount() && w >= 1 && h >= 1)
        out.push_back({id, rt.spriteName(id), w, h, 0, 0, {}, tint});
    };
    auto fn = [&](const engine::GameObject& o, const engine::WidgetPlace& place) {
      const float natW = place.natural.x * k, natH = place.natural.y * k;
      if (const engine::Image* img = o.get<engine::Image>()) {
        const float side = std::min(natW, natH);
        if (img->preserveAspect)
          art(img->sprite, side, side, SpriteCache::kNoTint);
        else
          art(img->sprite, natW, natH, SpriteCache::kNoTint);
      }
      if (const engine::Slider* s = o.get<engine::Slider>()) {
        art(s->track ? s->track : bar_, natW, natH, SpriteCache::kNoTint);
        art(s->fill ? s->fill : barFill_, natW, natH, SpriteCache::kNoTint);
      }
      if (const engine::Label* l = o.get<engine::Label>()) {
        const int px = static_cast<int>(std::lround(l->fontSize * k));
        if (px > 0) {
          texts.prepare(l->text, px, l->bold);
          // A counter may later show digits its present text lacks, as when 99 becomes 100.
          texts.prepare(kCountingLetters, px, l->bold);
        }
      }
      if (const engine::ParticleBurst* pb = o.get<engine::ParticleBurst>()) {
        // A particle shrinks to half its size as it lives (see visit()),
        // and with its burst as that grows in.
        float last = -1;
        // Probes the sizes from 1.1 down to 0.1 of the burst's size in fine steps and keeps each
        // distinct result of sizeStepBelow(), the same rounding drawSprite() uses. A 40 pixel
        // burst is probed from 44 down to about 4, by 0.2 at a time. Repeats come in a row, so
        // comparing with the last one is enough.
        for (float f = 1.1f; f >= 0.1f; f -= 0.005f) {
          const float side = sizeStepBelow(pb->size * k * f);
          if (side == last) continue;
          last = side;
          art(pb->sprite ? pb->sprite : sparkle_, side, side, SpriteCache::kNoTint);
        }
      }
    };
    const engine::detail::Frame frame = engine::canvasFrame(*canvas);
    for (const engine::GameObject* child : obj->children()) visitAll(*child, frame, fn);
  }
}

void UiDrawer::requests(const engine::Runtime& rt, std::vector<SpriteCache::Request>& out) const {
  // Fills and texts need no sprite art and are passed over.
  for (const UiCommand& c : cmds_)
    if (c.kind == UiCommand::Kind::Sprite || c.kind == UiCommand::Kind::Bar)
      out.push_back({c.sprite, rt.spriteName(c.sprite), c.natW, c.natH, 0, 0});
}

void UiDrawer::draw(const engine::Runtime& rt, const compositor::Canvas& dst,
                    const compositor::Rect& clip, const PixelRect* only) {
  dst_ = dst;
  clip_ = clip;
  for (const UiCommand& c : cmds_) {
    // Drops whole commands that do not reach `only`; the pixels themselves are cut by `clip`, so a
    // partial repaint needs both.
    if (only && !c.bounds.overlaps(*only)) continue;
    switch (c.kind) {
    case UiCommand::Kind::Fill: {
      const compositor::Rect r{
          static_cast<int>(std::lround(c.dst.x)), static_cast<int>(std::lround(c.dst.y)),
          static_cast<int>(std::lround(c.dst.w)), static_cast<int>(std::lround(c.dst.h))};
      compositor::fill(dst_, clip_, r,
                       compositor::premultiplied(c.color.r, c.color.g, c.color.b, c.color.a));
      break;
    }
    case UiCommand::Kind::Sprite: drawSprite(rt, c); break;
    case UiCommand::Kind::Bar: drawBar(rt, c); break;
    case UiCommand::Kind::Text: drawText(c); break;
    }
  }
}

namespace {

// `src` over the placed area: one to one on whole pixels where it is at
// its size, else stretched and smoothed.
void lay(const compositor::Canvas& dst, const compositor::Rect& clip,
         const compositor::ImageView& src, const PlacedArea& at, compositor::Paint paint) {
  if (at.oneToOne)
    compositor::blend(dst, clip, src, static_cast<int>(at.x), static_cast<int>(at.y), paint);
  else
    compositor::blendScaled(dst, clip, src, {at.x, at.y, at.w, at.h}, paint,
                            {compositor::Filter::Bilinear, {}});
}

compositor::ImageView part(const compositor::ImageView& v, int x, int y, int w, int h) {
  // A window into the same pixels, with nothing copied. The stride stays that of the whole image,
  // so rows still line up; the rect must lie inside the image.
  return {v.pixels + static_cast<std::ptrdiff_t>(y) * v.stride + x, w, h, v.stride};
}

} // namespace

void UiDrawer::drawSprite(const engine::Runtime& rt, const UiCommand& c) {
  if (c.particle) {
    // A few sizes, one to one, tinted and faded as they are laid.
    const float side = sizeStepBelow(c.dst.w);
    const SpriteArt& p = sprites_.get(c.sprite, rt.spriteName(c.sprite), side, side, 0, 0, true);
    if (!p.image) return;
    lay(dst_, clip_, p.view(),
        placeArt(p, c.dst.x + c.dst.w / 2, c.dst.y + c.dst.h / 2, side, side), paintOf(c.color));
    return;
  }
  const SpriteArt& t = sprites_.get(c.sprite, rt.spriteName(c.sprite), c.natW, c.natH, 0, 0, true);
  if (!t.image) return;
  const PlacedArea full = spread(t, c.dst);
  if (c.amount >= 1) {
    lay(dst_, clip_, t.view(), full, paintOf(c.color));
    return;
  }
  if (c.fill == engine::FillMethod::Radial) {
    compositor::blendSwept(dst_, clip_, t.view(), {full.x, full.y, full.w, full.h},
                           paintOf(c.color), c.amount);
    return;
  }
  // Partly filled: the matching slice of the image (from the left or the
  // bottom of the painted rect).
  const float sx = full.w / static_cast<float>(t.texW), sy = full.h / static_cast<float>(t.texH);
  int x = 0, y = 0, w = t.texW, h = t.texH;
  compositor::Area to{full.x, full.y, full.w, full.h};
  if (c.fill == engine::FillMethod::Horizontal) {
    // The fill level is taken on the painted rect but the cut is measured from the image's edge,
    // margin included. With dst from 100 to 300, the image from 90 to 310 and an amount of 0.25,
    // the cut is 150 - 90 = 60.
    const float cut = (c.dst.x + c.dst.w * c.amount) - full.x;
    w = std::clamp(static_cast<int>(std::lround(cut / sx)), 0, t.texW);
    // Taken back from the whole number of columns, so the slice keeps the scale of the full image.
    to.w = static_cast<float>(w) * sx;
  } else {
    // The same from the bottom: with those numbers on the y axis the cut is 310 - 250 = 60, so the
    // last 60 rows are laid from y = 250 down.
    const float cut = (full.y + full.h) - (c.dst.y + c.dst.h * (1 - c.amount));
    h = std::clamp(static_cast<int>(std::lround(cut / sy)), 0, t.texH);
    y = t.texH - h;
    to = {full.x, full.y + full.h - static_cast<float>(h) * sy, full.w, static_cast<float>(h) * sy};
  }
  // A very small amount can round to no columns or rows at all.
  if (w <= 0 || h <= 0) return;
  const compositor::ImageView slice = part(t.view(), x, y, w, h);
  lay(dst_, clip_, slice, {to.x, to.y, to.w, to.h, full.oneToOne}, paintOf(c.color));
}

void UiDrawer::drawBar(const engine::Runtime& rt, const UiCommand& c) {
  // The fill keeps its round ends at any length: the two end caps of the
  // painted bar and its middle stretched between them.
  const SpriteArt& t = sprites_.get(c.sprite, rt.spriteName(c.sprite), c.natW, c.natH, 0, 0, true);
  if (!t.image) return;
  const float s = c.dst.h / std::max(t.artH, 1.0f);
  // Half the image's height, rounded up, makes a round end; capping it at half the width keeps the
  // two ends from overlapping in the image.
  const int cap = std::min(t.texW / 2, static_cast<int>(std::ceil(static_cast<float>(t.texH) / 2)));
  const float capPx = static_cast<float>(cap) * s;
  // Never shorter than the two caps together. With caps of 10 and a bar 180 wide, an amount of
  // 0.05 asks for 9 but gets 20, the ends alone; 0.5 gives 90, with a middle of 70.
  const float len = std::max(2 * capPx, c.dst.w * c.amount);
  const float y = c.dst.y + c.dst.h / 2 - static_cast<float>(t.texH) * s / 2;
  const float h = static_cast<float>(t.texH) * s;
  const compositor::ImageView v = t.view();
  const compositor::Paint paint = paintOf(c.color);
  const compositor::Stretch smooth{compositor::Filter::Bilinear, {}};
  compositor::blendScaled(dst_, clip_, part(v, 0, 0, cap, t.texH), {c.dst.x, y, capPx, h}, paint,
                          smooth);
  // The middle is skipped when the caps already fill the length. Its source is at least one column
  // wide, so there is something to stretch even when the caps take up the whole image.
  if (len - 2 * capPx > 0)
    compositor::blendScaled(dst_, clip_, part(v, cap, 0, std::max(1, t.texW - 2 * cap), t.texH),
                            {c.dst.x + capPx, y, len - 2 * capPx, h}, paint, smooth);
  compositor::blendScaled(dst_, clip_, part(v, t.texW - cap, 0, cap, t.texH),
                          {c.dst.x + len - capPx, y, capPx, h}, paint, smooth);
}

void UiDrawer::drawText(const UiCommand& c) {
  // The same key as in finish(), so the image measured for the bounds is the one asked for here.
  const TextImage* t = texts_->get(*c.text, c.px, c.bold, c.shadow, rgb(c.color));
  if (!t) return;
  const float s = c.scale;
  const float w = static_cast<float>(t->texW()) * s, h = static_cast<float>(t->texH()) * s;
  const float glyphW = static_cast<float>(t->textW) * s, glyphH = static_cast<float>(t->textH) * s;
  const float inset = static_cast<float>(t->inset) * s;
  // Aligns the glyphs' own box, so outline and shadow do not shift the text; the inset is taken
  // off when the image is laid. Glyphs 60 wide in a rect of 100 start at 20, and with an inset of
  // 3 the image starts at 17.
  float x = c.dst.x + (c.dst.w - glyphW) / 2;
  if (c.align == engine::TextAlign::Left) x = c.dst.x;
  if (c.align == engine::TextAlign::Right) x = c.dst.x + c.dst.w - glyphW;
  const float y = c.dst.y + (c.dst.h - glyphH) / 2;
  // The colour is in the image: only the fade is applied.
  lay(dst_, clip_, t->image.view(), onPixels(x - inset, y - inset, w, h, t->texW(), t->texH()),
      {255, 255, 255, c.color.a});
}

} // namespace platform
