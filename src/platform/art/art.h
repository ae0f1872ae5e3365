#pragma once
// The game's art, painted in code for the size it is shown at: every
// sprite name the game uses (bricks, ball, flame, paddle, pickups,
// explosion, background, walls, the tutorial hint and the interface's
// panels, buttons, stars and icons).
#include <span>
#include <string_view>

#include "platform/art/paint.h"

namespace platform {

struct ArtInfo {
  // Margin painted around the rect on each side, as a fraction of its
  // shorter side (glows and shadows reach past the object's size).
  float pad = 0;
  int frames = 1; // animation frames
  float frameSeconds = 0.1f;
  bool loops = true;     // false: plays once from the object's first frame shown
  bool upright = false;  // lit from above whatever the object's turn
  bool additive = false; // light: adds to what lies below
  // Painted at this fraction of the shown size and scaled up: soft art
  // (gradients) that would cost much to paint pixel by pixel.
  float resolution = 1;
  bool known = true; // false: an unknown name, painted as a plain tile
};

ArtInfo artInfo(std::string_view name);
// Every name painted here.
std::span<const std::string_view> artNames();

// A part of a painted sprite, in the pixels of its whole bitmap.
struct ArtRegion {
  int x = 0, y = 0, w = 0, h = 0; // w == 0: all of it
};

// The size of the bitmap paintArt makes for these arguments.
void artBitmapSize(std::string_view name, float w, float h, float degrees, int& outW, int& outH);

// The sprite for a rect of w x h pixels, turned by `degrees`
// (counter-clockwise), at animation frame `frame`. The bitmap holds the
// turned rect and its margin, centred; with a region, only that part of
// it (a big sprite of which the screen shows a part).
paint::Bitmap paintArt(std::string_view name, float w, float h, float degrees, int frame,
                       ArtRegion region = {});
// Soft art is painted small and enlarged; the last few small paintings are
// kept (the bands and regions of one sprite share one). Lets them go.
void forgetSmallPaintings();

} // namespace platform
