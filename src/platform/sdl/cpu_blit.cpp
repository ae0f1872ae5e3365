/*
 * Adds a stretched, faded image onto a 32-bit surface, colour by colour, stopping at 255. addOnto
 * cuts the target to the clip and the surface, then walks it row by row, picking source pixels in
 * fixed point. With SSE2 it takes four pixels at a time, and the plain loop finishes the row using
 * faded and addSaturated, with the same arithmetic.
 */
#include "platform/sdl/cpu_blit.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// The colour of a premultiplied pixel faded by a (0..256), alpha byte cleared.
std::uint32_t faded(std::uint32_t p, std::uint32_t a) {
  // Red and blue share one multiply, as the empty byte between them takes the overflow. For p =
  // 0x00804020 and a = 128 this gives 0x00400010, green gives 0x2000, and together they make
  // 0x00402010.
  const std::uint32_t rb = ((p & 0x00FF00FFu) * a >> 8) & 0x00FF00FFu;
  const std::uint32_t g = ((p & 0x0000FF00u) * a >> 8) & 0x0000FF00u;
  return rb | g;
}

// The target keeps its own alpha byte; only the three colours are added.
std::uint32_t addSaturated(std::uint32_t d, std::uint32_t s) {
  std::uint32_t out = d & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t c = ((d >> shift) & 0xFF) + ((s >> shift) & 0xFF);
    out |= std::min<std::uint32_t>(c, 255) << shift;
  }
  return out;
}

} // namespace

bool addOnto(SDL_Surface* dst, const SDL_Rect& clip, const CpuImage& src, const SDL_FRect& where,
             std::uint8_t alpha) {
  if (!dst || !src.pixels || src.w <= 0 || src.h <= 0 || where.w <= 0 || where.h <= 0) return false;
  const SDL_PixelFormat* f = dst->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u ||
      f->Bmask != 0x000000FFu)
    return false;
  // True, since there is nothing to add; false is kept for input this blit does not take.
  if (alpha == 0) return true;
  // Floor and ceil round outwards, so partly covered edge pixels are drawn in full.
  const int x0 = std::max({clip.x, 0, static_cast<int>(std::floor(where.x))});
  const int y0 = std::max({clip.y, 0, static_cast<int>(std::floor(where.y))});
  const int x1 =
      std::min({clip.x + clip.w, dst->w, static_cast<int>(std::ceil(where.x + where.w))});
  const int y1 =
      std::min({clip.y + clip.h, dst->h, static_cast<int>(std::ceil(where.y + where.h))});
  if (x1 <= x0 || y1 <= y0) return true;
  // Stretches 255 to 256 so that full alpha survives the shift by 8 unchanged: 127 stays 127, 128
  // becomes 129.
  const std::uint32_t a = alpha + (alpha >> 7); // 0..256
  // Source columns and rows in 16.16 from pixel centres, nearest sample.
  const double kx = static_cast<double>(src.w) / where.w, ky = static_cast<double>(src.h) / where.h;
  const auto step = static_cast<std::int64_t>(kx * 65536.0);
  // With 64 source columns over 128 pixels, step is 32768 and an unclipped row starts at 16384, so
  // the columns read are 0, 0, 1, 1.
  const auto startX =
      static_cast<std::int64_t>((static_cast<double>(x0) + 0.5 - where.x) * kx * 65536.0);
  if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
  for (int y = y0; y < y1; ++y) {
    const int sy =
        std::clamp(static_cast<int>((static_cast<double>(y) + 0.5 - where.y) * ky), 0, src.h - 1);
    const std::uint32_t* row = src.pixels + static_cast<std::ptrdiff_t>(sy) * src.w;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * dst->pitch);
    std::int64_t fx = startX;
    auto sample = [&](std::int64_t at) {
      // The clamp keeps edge pixels, whose centres can fall outside the image, within the row.
      return row[std::clamp(static_cast<int>(at >> 16), 0, src.w - 1)];
    };
    int x = x0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    const __m128i fade = _mm_set1_epi16(static_cast<short>(a));
    for (; x + 4 <= x1; x += 4, fx += 4 * step) {
      const __m128i s = _mm_and_si128(_mm_set_epi32(static_cast<int>(sample(fx + 3 * step)),
                                                    static_cast<int>(sample(fx + 2 * step)),
                                                    static_cast<int>(sample(fx + step)),
                                                    static_cast<int>(sample(fx))),
                                      mask);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue; // adds nothing
      __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
      // The largest product, 255 * 256 = 65280, still fits an unsigned 16-bit lane, hence the
      // logical shift.
      lo = _mm_srli_epi16(_mm_mullo_epi16(lo, fade), 8);
      hi = _mm_srli_epi16(_mm_mullo_epi16(hi, fade), 8);
      auto* d = reinterpret_cast<__m128i*>(out + x);
      // The mask cleared the source's alpha bytes, so this saturating add leaves the target's
      // alpha as it was.
      _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), _mm_packus_epi16(lo, hi)));
    }
#endif
    // Takes the last pixels of the row, up to three after the SSE2 loop, or the whole row without
    // it.
    for (; x < x1; ++x, fx += step) {
      const std::uint32_t s = sample(fx) & 0x00FFFFFFu;
      if (s) out[x] = addSaturated(out[x], faded(s, a));
    }
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  return true;
}

} // namespace platform
