#pragma once
// The operations a frame is composed of. Every one draws only inside
// `clip` (and the canvas), into premultiplied pixels, with the kernels of
// `path`: the SIMD ones unless a test asks for the scalar reference.
//
// Drawn 1:1, an image lands on whole pixels at (x, y). Stretched over an
// `Area`, a target pixel is drawn when its centre lies inside the area and
// samples the source at the matching point: the nearest pixel, or the four
// around it weighed (bilinear, edges clamped).
#include <cstdint>

#include "platform/compositor/image.h"
#include "platform/compositor/pixel_math.h"
#include "platform/compositor/rows.h"

namespace compositor {

enum class Filter : std::uint8_t { Nearest, Bilinear };

struct Flip {
  bool x = false, y = false;
};

// `color` (premultiplied) laid over `where`.
void fill(const Canvas& dst, const Rect& clip, const Rect& where, std::uint32_t color,
          Path path = Path::Simd);
// The source's pixels replace the canvas's: for what is opaque, or a layer
// drawn as it is.
void copy(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y);
// Source over with the paint's fade and tint.
void blend(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y, Paint paint,
           Path path = Path::Simd);
// Light added, faded by `fade`.
void add(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y, std::uint8_t fade,
         Path path = Path::Simd);

struct Stretch {
  Filter filter = Filter::Nearest;
  Flip flip{};
};

void blendScaled(const Canvas& dst, const Rect& clip, const ImageView& src, const Area& where,
                 Paint paint, Stretch how = {}, Path path = Path::Simd);
void addScaled(const Canvas& dst, const Rect& clip, const ImageView& src, const Area& where,
               std::uint8_t fade, Stretch how = {}, Path path = Path::Simd);
// Light tinted as it is added: `paint`'s colour and fade on every channel
// of the source (rare: light is mostly drawn in its own colour).
void addTinted(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y,
               Paint paint);

// A picture turned (and scaled) about its centre, which lands at (cx, cy):
// sampled bilinearly, as the art's turned paintings are, so a spinning
// sprite needs one painting, not one per step of its turn.
struct Turn {
  float cx = 0, cy = 0;
  float degrees = 0; // counter-clockwise on screen
  float sx = 1, sy = 1;
};
void blendTurned(const Canvas& dst, const Rect& clip, const ImageView& src, const Turn& turn,
                 Paint paint, Path path = Path::Simd);
void addTurned(const Canvas& dst, const Rect& clip, const ImageView& src, const Turn& turn,
               std::uint8_t fade, Path path = Path::Simd);

// Source over, stretched smoothly over `where`, of only the sector that
// sweeps clockwise from straight up through `amount` of a full turn about
// the area's centre (a cooldown's dial), its edges anti-aliased.
void blendSwept(const Canvas& dst, const Rect& clip, const ImageView& src, const Area& where,
                Paint paint, float amount, Path path = Path::Simd);

} // namespace compositor
