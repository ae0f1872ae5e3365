#pragma once
// Draws the widget trees of every canvas over the game: first collects the
// frame's draw commands (so an unchanged interface is known before any
// pixel is touched), then draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/widgets.h"
#include "platform/compositor/draw.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_images.h"
#include "platform/render/world_list.h"
#include "platform/window/letterbox.h"

namespace platform {

// What counters and scores are written with, whatever text they show now.
inline constexpr std::string_view kCountingLetters = "0123456789+-x/:%";

struct UiCommand {
  enum class Kind : std::uint8_t { Fill, Sprite, Bar, Text };
  Kind kind = Kind::Sprite;
  engine::SpriteId sprite = engine::kNoSprite;
  engine::Color color{};
  compositor::Area dst{};   // pixels
  float natW = 0, natH = 0; // the art's size at rest
  engine::FillMethod fill = engine::FillMethod::Horizontal;
  float amount = 1;
  const std::string* text = nullptr;
  int px = 0;
  bool bold = true, shadow = true;
  engine::TextAlign align = engine::TextAlign::Center;
  float scale = 1;
  bool particle = false;
  // Everything it may touch (pixels), and a digest of its look to tell a
  // changed command from the last frame's.
  PixelRect bounds;
  std::uint64_t look = 0;
};

class UiDrawer {
public:
  // Particles are drawn from pre-tinted paintings of a few sizes, one to
  // one, fading by alpha alone.
  UiDrawer(SpriteCache& sprites, TextImages& texts);
  // Collects only, for the art its commands ask for (texts are not
  // measured, nothing can be drawn): the first frame's art painted away
  // from the renderer.
  UiDrawer();
  void collect(engine::Runtime& rt, const Letterbox& box);
  std::uint64_t signature() const { return signature_; }
  // Rects where this frame's interface differs from the last collected
  // one (what was there and what is there now).
  void changes(std::vector<PixelRect>& out) const;
  // The art the collected commands will ask for.
  void requests(const engine::Runtime& rt, std::vector<SpriteCache::Request>& out) const;
  // Draws the commands into `dst` inside `clip`, or only those reaching
  // into `only`.
  void draw(const engine::Runtime& rt, const compositor::Canvas& dst, const compositor::Rect& clip,
            const PixelRect* only = nullptr);
  // What every canvas's widgets can show, those hidden too (the popups a
  // scene opens later): the art at its natural size, the particles' size
  // steps in their colours, and the letters of every label (with the
  // digits counters step through) rasterized into `texts`.
  void prepareAll(engine::Runtime& rt, const Letterbox& box, std::vector<SpriteCache::Request>& out,
                  TextImages& texts);
  // The texts the collected commands show, with their sizes and weights,
  // for the letters to be rasterized ahead.
  template <class F> void forEachText(F&& f) const {
    for (const UiCommand& c : cmds_)
      if (c.kind == UiCommand::Kind::Text) f(*c.text, c.px, c.bold);
  }

private:
  void visit(engine::Runtime& rt, const engine::GameObject& o, const engine::WidgetPlace& place);
  compositor::Area toPixels(const engine::Rect& ref) const;
  void drawSprite(const engine::Runtime& rt, const UiCommand& c);
  void drawBar(const engine::Runtime& rt, const UiCommand& c);
  void drawText(const UiCommand& c);

  SpriteCache& sprites_;
  TextImages* texts_;
  compositor::Canvas dst_{};
  compositor::Rect clip_{};
  void finish(UiCommand& c);
  std::vector<UiCommand> cmds_, last_;
  std::vector<const engine::GameObject*> canvases_;
  std::vector<ArtInfo> arts_; // by sprite id
  engine::UiScale scale_;
  Letterbox box_;
  float k_ = 1; // pixels per reference unit
  engine::SpriteId sparkle_ = 0, bar_ = 0, barFill_ = 0;
  std::uint64_t signature_ = 0;
};

} // namespace platform
