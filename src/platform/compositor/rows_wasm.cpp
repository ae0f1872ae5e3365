// The kernels four pixels at a time in WASM SIMD (the browser build), lane
// for lane the SSE2 rows' arithmetic; tails go through the reference's math.
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "platform/compositor/pixel_math.h"
#include "platform/compositor/rows.h"

namespace compositor {
namespace {

// Same rounding as the scalar mul255: for 200 and 127, t is 25528, adding t >> 8 (99) gives 25627,
// and the last shift leaves 100. The unsigned shift matters, as t can pass 32767.
inline v128_t mul255(v128_t x, v128_t k) {
  const v128_t t = wasm_i16x8_add(wasm_i16x8_mul(x, k), wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(t, wasm_u16x8_shr(t, 8)), 8);
}

inline v128_t low16(v128_t x) { return wasm_u16x8_extend_low_u8x16(x); }
inline v128_t high16(v128_t x) { return wasm_u16x8_extend_high_u8x16(x); }
// Narrowing reads its lanes as signed and clamps them to a byte; mul255 leaves at most 255, so no
// value is altered here.
inline v128_t pack(v128_t lo, v128_t hi) { return wasm_u8x16_narrow_i16x8(lo, hi); }

inline v128_t inverseAlpha(v128_t x16) {
  // Indices 3 and 7 are the alpha lanes of the two widened pixels; both operands are the same
  // vector, so indices above 7 are not needed.
  const v128_t a = wasm_i16x8_shuffle(x16, x16, 3, 3, 3, 3, 7, 7, 7, 7);
  return wasm_i16x8_sub(wasm_i16x8_splat(255), a);
}

inline v128_t over4(v128_t s, v128_t d) {
  const v128_t kept =
      pack(mul255(low16(d), inverseAlpha(low16(s))), mul255(high16(d), inverseAlpha(high16(s))));
  // Saturates as the scalar over() does, so a bright pixel with low alpha stops at 255 instead of
  // wrapping round to dark.
  return wasm_u8x16_add_sat(s, kept);
}

inline v128_t modulate4(v128_t s, v128_t k16) {
  return pack(mul255(low16(s), k16), mul255(high16(s), k16));
}

inline bool allZero(v128_t x) { return !wasm_v128_any_true(x); }
// The unsigned shift leaves the bare alpha in each 32-bit lane, and all four must equal 255.
inline bool allOpaque(v128_t x) {
  return wasm_i32x4_all_true(wasm_i32x4_eq(wasm_u32x4_shr(x, 24), wasm_i32x4_splat(255)));
}

void fillRow(std::uint32_t* d, int n, std::uint32_t color) {
  const v128_t c = wasm_i32x4_splat(static_cast<int>(color));
  int i = 0;
  if (channel(color, 24) == 255) {
    // These loads and stores need no alignment, so a row may start at any pixel.
    for (; i + 4 <= n; i += 4) wasm_v128_store(d + i, c);
    for (; i < n; ++i) d[i] = color;
    return;
  }
  const v128_t keep = wasm_i16x8_splat(static_cast<short>(255 - channel(color, 24)));
  for (; i + 4 <= n; i += 4) {
    const v128_t dv = wasm_v128_load(d + i);
    wasm_v128_store(d + i,
                    wasm_u8x16_add_sat(c, pack(mul255(low16(dv), keep), mul255(high16(dv), keep))));
  }
  for (; i < n; ++i) d[i] = over(color, d[i]);
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t factors, bool plain) {
  // The low half of the splat already holds the factors twice, one set for each pixel of a widened
  // half, so the same vector multiplies both halves.
  const v128_t k16 = low16(wasm_i32x4_splat(static_cast<int>(factors)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t sv = wasm_v128_load(s + i);
    if (!plain) sv = modulate4(sv, k16);
    // Skipping leaves the destination as it was, which is what over4 would give for a source of
    // all zeros.
    if (allZero(sv)) continue;
    if (allOpaque(sv)) {
      wasm_v128_store(d + i, sv);
      continue;
    }
    wasm_v128_store(d + i, over4(sv, wasm_v128_load(d + i)));
  }
  // The tail must take the same plain or modulated source as the groups above, or the last pixels
  // of a row would differ in tint.
  for (; i < n; ++i) d[i] = over(plain ? s[i] : modulate(s[i], factors), d[i]);
}

void addRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t fade) {
  const v128_t f16 = wasm_i16x8_splat(static_cast<short>(fade));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t sv = wasm_v128_load(s + i);
    // Multiplying by 255 over 255 changes nothing, so full light goes straight to the add.
    if (fade != 255) sv = modulate4(sv, f16);
    if (allZero(sv)) continue;
    wasm_v128_store(d + i, wasm_u8x16_add_sat(wasm_v128_load(d + i), sv));
  }
  for (; i < n; ++i) d[i] = addSaturated(fade == 255 ? s[i] : scale(s[i], fade), d[i]);
}

} // namespace

const Rows detail::kSimdRows{fillRow, overRow, addRow};
const char* const detail::kSimdName = "WASM SIMD";

} // namespace compositor
#endif
