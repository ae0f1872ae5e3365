#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/art/app_icon.h"
#include "platform/art/art.h"

namespace platform {
namespace {

using paint::Bitmap;

// `sprite` laid over `dst` with its centre at (cx, cy): premultiplied
// "over", or added when the art is light.
void place(Bitmap& dst, const Bitmap& sprite, float cx, float cy, paint::Blend blend) {
  // The sprite's bitmap includes an even margin, so centring the bitmap also centres the object.
  const int x0 = static_cast<int>(std::lround(cx - static_cast<float>(sprite.width()) / 2));
  const int y0 = static_cast<int>(std::lround(cy - static_cast<float>(sprite.height()) / 2));
  for (int y = 0; y < sprite.height(); ++y)
    for (int x = 0; x < sprite.width(); ++x) {
      const int dx = x0 + x, dy = y0 + y;
      if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
      const auto s = sprite.at(x, y);
      // Added light can carry colour at zero alpha, so this shortcut holds for Over alone.
      if (s[3] == 0 && blend == paint::Blend::Over) continue;
      auto d = dst.at(dx, dy);
      for (int k = 0; k < 4; ++k) {
        // With alpha 128 over a value of 200, (200 * 127 + 127) / 255 leaves 100 of what lies
        // below. The cap matters for added light, which keeps all of it.
        const int keep = blend == paint::Blend::Over ? 255 - s[3] : 255;
        d[k] = static_cast<std::uint8_t>(std::min(255, s[k] + (d[k] * keep + 127) / 255));
      }
      dst.set(dx, dy, d);
    }
}

void sprite(Bitmap& dst, std::string_view name, float cx, float cy, float w, float h) {
  const paint::Blend blend = artInfo(name).additive ? paint::Blend::Add : paint::Blend::Over;
  place(dst, paintArt(name, w, h, 0, 0), cx, cy, blend);
}

// Cuts the bitmap to a rounded square (anti-aliased corners).
void roundCorners(Bitmap& bm, float radius) {
  // The width serves for both axes, so the bitmap must be square.
  const float half = static_cast<float>(bm.width()) / 2;
  for (int y = 0; y < bm.height(); ++y)
    for (int x = 0; x < bm.width(); ++x) {
      const paint::Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = paint::roundBox(p, {half, half}, {half, half}, radius);
      // Half a pixel inside the edge is full cover, on the edge half, half a pixel outside none.
      const float cover = paint::clamp01(0.5f - d);
      if (cover >= 1) continue;
      auto px = bm.at(x, y);
      // Alpha is scaled along with the colours, which keeps the pixel premultiplied.
      for (auto& channel : px)
        channel = static_cast<std::uint8_t>(std::lround(static_cast<float>(channel) * cover));
      bm.set(x, y, px);
    }
}

// The icon's picture on `icon`: a frame of side `s` with its top left at
// (x0, y0), over the background already painted there.
void composeIcon(Bitmap& icon, float x0, float y0, float s) {
  // Three rows of bricks with a gap the ball has broken.
  constexpr std::string_view rows[3][4] = {
      {"brick/red", "brick/yellow", "brick/green", "brick/blue"},
      {"brick/purple", "brick/gold", "", "brick/red"},
      {"brick/blue", "", "", "brick/green"},
  };
  // Large and few, so that they still read at 48 pixels.
  const float bw = s * 0.2f, bh = s * 0.125f, left = x0 + s * 0.5f - bw * 1.5f,
              top = y0 + s * 0.19f;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (!rows[r][c].empty())
        sprite(icon, rows[r][c], left + bw * static_cast<float>(c),
               top + bh * 1.08f * static_cast<float>(r), bw * 0.95f, bh * 0.9f);
  sprite(icon, "ball", x0 + s * 0.6f, y0 + s * 0.64f, s * 0.14f, s * 0.14f);
  sprite(icon, "paddle", x0 + s * 0.46f, y0 + s * 0.83f, s * 0.5f, s * 0.09f);
}

} // namespace

paint::Bitmap paintAppIcon(int size) {
  size = std::max(size, 16);
  const float s = static_cast<float>(size);
  Bitmap icon = paintArt("background", s, s, 0, 0);
  composeIcon(icon, 0, 0, s);
  roundCorners(icon, s * 0.18f);
  return icon;
}

paint::Bitmap paintMaskableIcon(int size) {
  size = std::max(size, 16);
  const float s = static_cast<float>(size);
  Bitmap icon = paintArt("background", s, s, 0, 0);
  // The picture reaches 0.54 of its side from the centre at its farthest
  // brick corner; shrunk to 0.72 it stays inside the circle of 0.4 that
  // every launcher's mask keeps.
  constexpr float inner = 0.72f;
  composeIcon(icon, s * (1 - inner) / 2, s * (1 - inner) / 2, s * inner);
  return icon;
}

} // namespace platform
