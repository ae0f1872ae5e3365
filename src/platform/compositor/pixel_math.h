#pragma once
// One pixel at a time: the arithmetic every kernel does, written once. The
// SIMD rows do exactly this on several lanes at once.
#include <cstdint>

namespace compositor {

// a * b / 255 rounded to nearest, exact for all bytes.
constexpr std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

constexpr std::uint32_t pixel(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

constexpr std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// A draw's fade (alpha) and tint (colour) folded into one factor a channel,
// in pixel order: a premultiplied source is multiplied channel by channel.
struct Paint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  bool invisible() const { return a == 0; }
  std::uint32_t factors() const { return pixel(a, mul255(r, a), mul255(g, a), mul255(b, a)); }
};

// Every channel of `p` times the matching channel of `k`, over 255.
constexpr std::uint32_t modulate(std::uint32_t p, std::uint32_t k) {
  return pixel(mul255(channel(p, 24), channel(k, 24)), mul255(channel(p, 16), channel(k, 16)),
               mul255(channel(p, 8), channel(k, 8)), mul255(channel(p, 0), channel(k, 0)));
}

// Every channel of `p` times `f`, over 255.
constexpr std::uint32_t scale(std::uint32_t p, std::uint32_t f) {
  return pixel(mul255(channel(p, 24), f), mul255(channel(p, 16), f), mul255(channel(p, 8), f),
               mul255(channel(p, 0), f));
}

// Premultiplied source over destination. Cannot pass 255 for premultiplied
// input; saturates for pixels that are not (light kept with a low alpha).
constexpr std::uint32_t over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t keep = 255 - channel(s, 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = channel(s, shift) + mul255(channel(d, shift), keep);
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

constexpr std::uint32_t addSaturated(std::uint32_t s, std::uint32_t d) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = channel(s, shift) + channel(d, shift);
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

// Between two premultiplied pixels, `f` of the way (0..255) to `b`.
constexpr std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag =
      (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// The four pixels around a point, weighed: `fx` of the way across, `fy`
// down. Where they are all one pixel (a sprite's empty margin, its solid
// inside) that pixel is the answer, as the weighing would give exactly.
constexpr std::uint32_t bilinear(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10,
                                 std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
  if (p00 == p01 && p10 == p11 && p00 == p10) return p00;
  return lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy);
}

} // namespace compositor
