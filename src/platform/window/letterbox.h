#pragma once
// The play area inside the window: the largest rect of the game's aspect
// (9:16 portrait), centred, with bars on the other sides. Window points
// (origin top left, SDL's) map to the engine's screen points (origin bottom
// left, the play area's own size) and back; pixels are the drawable's.
//
// A banner takes a strip across the bottom of that rect (the frame, where
// the ad network lays out its views). The layout then reserves the strip,
// as phone games do: the play area is the largest 9:16 rect above it (the
// room above the frame counts in a tall window), sitting on the strip and
// centred across, so nothing of the game is drawn under the banner. The
// world's units stay as they are; only its pixels get fewer.
#include "engine/camera.h"
#include "engine/math.h"

namespace platform {

struct IRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend constexpr bool operator==(const IRect&, const IRect&) = default;
};

class Letterbox {
public:
  static constexpr int kAspectW = 9, kAspectH = 16;

  Letterbox() : Letterbox(540, 960, 540, 960) {}
  // Window size in window points, drawable size in pixels (larger on a
  // high-density display); `bottomStrip` the share of the frame's height
  // a banner reserves at its bottom (0: none).
  // `fill`: a portrait window (taller than wide) is the play area whole,
  // whatever its shape, for a scene that lays itself out on any portrait
  // shape; a landscape one keeps the bars.
  Letterbox(int windowW, int windowH, int pixelW, int pixelH, float bottomStrip = 0,
            bool fill = false);

  // The play area in window points and in pixels (top-left origin).
  const IRect& area() const { return area_; }
  const IRect& pixelArea() const { return pixelArea_; }
  // The 9:16 frame the play area has without a strip, and the frame alone
  // as a letterbox of its own (what the ad network's views are laid out in).
  const IRect& frame() const { return frame_; }
  Letterbox frameOnly() const;
  // The reserved strip in window points and pixels (empty: none). Its top
  // is never above the play area's bottom.
  const IRect& strip() const { return strip_; }
  bool fills() const { return fill_; }
  const IRect& pixelStrip() const { return pixelStrip_; }
  // Pixels per window point.
  float pixelScale() const { return pixelScale_; }
  // The engine's screen: the play area's size in window points.
  engine::Screen screen() const { return {area_.w, area_.h}; }

  // A window point as a screen point; points in the bars are pulled onto
  // the nearest edge of the play area, so a drag past the edge holds there.
  engine::Vec2 windowToScreen(engine::Vec2 window) const;
  engine::Vec2 screenToWindow(engine::Vec2 screen) const;
  // A screen point in drawable pixels (top-left origin), for drawing.
  engine::Vec2 screenToPixel(engine::Vec2 screen) const;

private:
  int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
  IRect frame_, area_, pixelArea_, strip_, pixelStrip_;
  float pixelScale_ = 1;
  bool fill_ = false;
};

} // namespace platform
