#pragma once
// Draws a frame of the game into a picture of plain pixels (the window's
// surface, a browser canvas's buffer, an image in memory): the world
// through the letterbox (a cached layer of what stands still, the moving
// rest on top, world-space texts), then the interface, then what is drawn
// over the interface. A frame in which nothing drawn has changed is not
// drawn at all; otherwise only the rects that changed are redrawn (the
// picture keeps the last frame), and presented() names them so that only
// those go to the screen.
//
// Everything is drawn by the compositor: sprites and texts are painted
// ahead into premultiplied images and laid on whole pixels one to one
// wherever they are shown at their painted size; tint, fade and light
// take the compositor's fast paths; the interface's shapes are its
// anti-aliased coverage fills.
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
#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "platform/compositor/image.h"
#include "platform/render/text_raster.h"
#include "platform/window/letterbox.h"

namespace platform {

// Art painted away from the renderer (on other threads, while the window
// opens), handed to it with adopt(). Defined in render/sprite_cache.h.
struct PaintedArt;

class FrameRenderer {
public:
  // `text` gives the letters (it must outlive the renderer); `err` hears
  // of art that is missing.
  FrameRenderer(TextRaster& text, std::ostream& err);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // The picture's size or layout changed: art is painted again for it, and
  // the next draw is whole.
  void resize(const Letterbox& box);
  // Draws the frame into `target`, a picture of the letterbox's drawable
  // size (pixels outside it are left alone). What `target` showed after
  // the last draw is taken to be still there (only the changed rects are
  // redrawn) unless `force` is set or it is another picture. False when the
  // frame would look exactly like the last one and `force` is not set:
  // nothing is drawn.
  bool draw(engine::Runtime& rt, const compositor::Canvas& target, bool force);
  // What the last draw changed, in the target's pixels: the whole picture,
  // or only these rects (they do not overlap).
  bool presentsWhole() const;
  std::span<const compositor::Rect> presented() const;
  // The next draw redraws and presents this rect, for what is drawn over
  // the game outside the renderer's lists.
  void invalidate(const compositor::Rect& r);
  // Whether what is on screen animates by itself (animated art playing):
  // the frames must go on even when nothing in the game moves.
  bool animating() const;

  // Paints ahead what the level that has just begun can show: what appears
  // later (pickups, extra balls, flames), the steps of its animations, the
  // popups it can open and the letters of its interface, within the art
  // budget of the picture's size. After it, a frame of play paints nothing.
  // `inBackground`: the sprites are painted on other threads while frames
  // go on (a window's level opening is not held up) and taken in by the
  // first draw after they are done; until then frames paint what they show
  // as they need it.
  void prepareLevel(engine::Runtime& rt, bool inBackground = false);
  // The same for a page, which has no threads: the sprites are painted a
  // few at a time by paintSomeAhead, between frames, so that no frame goes
  // long; until all are, frames paint what they show as they need it.
  void prepareLevelInSteps(engine::Runtime& rt);
  // Paints what prepareLevelInSteps left for about `budget` (one sprite at
  // least); false once nothing is left.
  bool paintSomeAhead(std::chrono::microseconds budget);
  // Whether art painted ahead (in the background or in steps) is still to
  // come, and waiting for it (taken in at once).
  bool preparing() const;
  void finishPreparing();
  // The size steps of what is on screen and stands still, for the squashes
  // and pulses of play; for a moment when nothing moves.
  void warmSteps(engine::Runtime& rt);
  // The art the runtime's first frame shows at this letterbox, painted on
  // a few cores with no renderer (while the window is still opening).
  static std::vector<PaintedArt> paintFirstFrame(engine::Runtime& rt, const Letterbox& box);
  void adopt(std::vector<PaintedArt>& painted);

  // What has been painted so far: sprites painted (or turned) and glyphs
  // rasterized, and the art kept now. A frame of play adds to neither.
  struct Counts {
    std::size_t artPainted = 0, glyphsRasterized = 0;
    std::size_t sprites = 0, spritePixels = 0, spriteBudget = 0;
  };
  Counts counts() const;
  // Hears of each sprite painted from now on: its name, size, turn step
  // and animation frame (for a test to say what a frame painted).
  using PaintWatcher =
      std::function<void(std::string_view name, int w, int h, int turn, int frame)>;
  void watchPaints(PaintWatcher watcher);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace platform
