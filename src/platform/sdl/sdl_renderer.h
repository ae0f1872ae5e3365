#pragma once
// Draws a frame of the game into the window: the world through the
// letterbox (a cached layer of what stands still, the moving rest on top,
// world-space texts), then the interface. A frame in which nothing drawn
// has changed is not drawn at all; otherwise only the rects that changed
// are redrawn (where the back buffer keeps the last frame), and presented()
// names them so that only those go to the screen.
//
// New kinds of visuals belong in the world list or the interface's
// commands, which find their changes by themselves; anything drawn past
// them (an overlay over the game) hands its rect to invalidate().
//
// An animated effect therefore marks nothing dirty itself: it edits the
// parts it draws with (a sprite's colour, size or frame, a widget's place
// or alpha, the camera) and the next draw repaints where they were and
// where they are now; a camera move repaints everything. What it must do
// is keep frames coming while it plays: run as a tween or a sequence, or
// return true from its behaviour's animating() (engine/behaviour.h) until
// it has settled; otherwise the window rests (engine/runtime.h) and the
// effect freezes until input comes.
#include <SDL.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui.h"
#include "platform/render/world_list.h"
#include "platform/window/letterbox.h"

namespace platform {

class GameRenderer {
public:
  // `keepsFrame`: the back buffer still holds the last frame when the next
  // one is drawn (the software renderer), so only what changed is redrawn.
  GameRenderer(SDL_Renderer* renderer, const FontFiles& fonts, std::ostream& err, bool keepsFrame);
  ~GameRenderer();
  GameRenderer(const GameRenderer&) = delete;
  GameRenderer& operator=(const GameRenderer&) = delete;

  // The window's size changed: art is painted again for the new size.
  void resize(const Letterbox& box);
  // Draws the frame into the back buffer. False when it would look exactly
  // like the last drawn frame and `force` is not set: nothing is drawn.
  bool draw(engine::Runtime& rt, bool force);
  // What the last draw changed, in drawable pixels: the whole output, or
  // only these rects.
  bool presentsWhole() const { return whole_; }
  const std::vector<SDL_Rect>& presented() const { return presented_; }
  // The next draw redraws and presents this rect (drawable pixels), for
  // what is drawn over the game outside the renderer's lists.
  void invalidate(const PixelRect& r) { invalidated_.push_back(r); }
  // Whether what is on screen animates by itself (animated art playing):
  // the frames must go on even when nothing in the game moves.
  bool animating() const { return world_.animating(); }
  // Paints the art of the sprites a level shows, so the first frames do
  // not stall on painting.
  void warmUp(engine::Runtime& rt);
  // Paints the size steps of what is on screen and stands still, for the
  // squashes and pulses of play; for a moment when nothing moves.
  void warmSteps(engine::Runtime& rt);
  // The art the runtime's first frame shows at this letterbox, painted
  // with no renderer (while the window is still opening); adopt() takes it.
  static std::vector<SpriteCache::Painted> paintFirstFrame(engine::Runtime& rt,
                                                           const Letterbox& box);
  void adopt(std::vector<SpriteCache::Painted>& painted) { sprites_.adopt(painted); }

private:
  void repaintLayer(engine::Runtime& rt);
  Uint32 layerFormat() const;
  void prepaint(engine::Runtime& rt);
  bool findRegions();
  void drawWhole(engine::Runtime& rt);
  void drawLayer(const SDL_Rect& area);
  void drawRegion(engine::Runtime& rt, const PixelRect& r);
  void drawItem(engine::Runtime& rt, const WorldItem& it, float offsetX, float offsetY);
  void warnUnknown(engine::Runtime& rt, engine::SpriteId id);
  // The texture a world text is drawn from, and its scale: one to one once
  // its size has settled, else a rendering of a nearby size scaled.
  const TextTexture* worldText(const std::string& text, float pixelHeight, engine::Color color,
                               bool settled, float& scale);
  engine::Vec2 measure(const std::string& text, float pixelHeight, engine::Color color,
                       bool settled);
  // The part of a big sprite reaching past the screen that shows on it
  // (empty: paint it whole), or kNothingShows when none of its art does.
  static constexpr ArtRegion kNothingShows{0, 0, -1, -1};
  static ArtRegion visiblePart(const engine::Runtime& rt, const Letterbox& box,
                               const WorldItem& it);

  SDL_Renderer* renderer_;
  std::ostream& err_;
  Letterbox box_;
  SpriteCache sprites_;
  TextCache texts_;
  WorldList world_;
  UiDrawer ui_;
  SDL_Texture* layer_ = nullptr;
  std::uint64_t lastSignature_ = 0, lastUi_ = 0;
  bool drawnOnce_ = false;
  std::vector<bool> warned_;
  std::vector<SpriteCache::Request> requests_;
  bool keepsFrame_;
  bool onWindow_ = false; // drawing into the window's own surface (software)
  std::vector<PixelRect> moving_, regions_, invalidated_;
  std::vector<SDL_Rect> presented_;
  bool whole_ = true;
  engine::Vec2 lastShake_{};
};

} // namespace platform
