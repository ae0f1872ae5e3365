/*
 * Gives two instruction sets one set of names, chosen at compile time. Row code loads four pixels,
 * widens them with low16 and high16, does its arithmetic on 16-bit lanes, then packs and stores;
 * the all-tests let it take shortcuts for a whole group. Where neither set is available,
 * COMPOSITOR_LANES stays undefined and none of these names exist, so users must test for it first.
 */
#pragma once
// Four pixels in one SIMD register, with the few operations the rows need,
// on SSE2 (x86-64) or WASM SIMD (the browser): the rows are written once
// over these. Bytes widen to 16-bit lanes, where a product of two bytes
// plus its rounding fits, and pack back with unsigned saturation.
#if defined(__SSE2__)
#include <emmintrin.h>
#define COMPOSITOR_LANES "SSE2"
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define COMPOSITOR_LANES "WASM SIMD"
#endif

#if defined(COMPOSITOR_LANES)
#include <cstdint>

namespace compositor::lanes {

#if defined(__SSE2__)
using V = __m128i;
// The unaligned forms, since a clipped row can start at any pixel.
inline V load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void store(std::uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V splat32(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
inline V splat16(std::uint32_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
inline V low16(V x) { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
inline V high16(V x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }
// Reads the lanes as signed, so 32768 and above would pack to 0: products must be shifted down
// first.
inline V pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
// Keeps the low 16 bits, enough for two bytes: 255 * 255 + 128 is 65153.
inline V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
// A logical shift, because such sums can have the top bit set and must not be taken for negative.
inline V shr16by8(V a) { return _mm_srli_epi16(a, 8); }
inline V addSaturated8(V a, V b) { return _mm_adds_epu8(a, b); }
// Each pixel's alpha (16-bit lanes 3 and 7) in its four lanes.
inline V alpha16(V x16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x16, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}
// Compares whole pixels; the mask has one bit per byte, so 0xFFFF means the four of them matched.
inline bool allZero(V x) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(x, _mm_setzero_si128())) == 0xFFFF;
}
// Shifting by 24 leaves just the alpha, so the colours have no say.
inline bool allOpaque(V x) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(x, 24), splat32(255))) == 0xFFFF;
}
inline V make4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // The intrinsic takes its highest lane first, hence the reversed order that puts `a` in lane 0,
  // where load puts the first pixel.
  return _mm_set_epi32(static_cast<int>(d), static_cast<int>(c), static_cast<int>(b),
                       static_cast<int>(a));
}
// Lanes 0 0 1 1 and 2 2 3 3 of four 32-bit lanes.
inline V pairsLow(V x) { return _mm_unpacklo_epi32(x, x); }
inline V pairsHigh(V x) { return _mm_unpackhi_epi32(x, x); }
inline bool allEqual(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
#else
using V = v128_t;
inline V load(const std::uint32_t* p) { return wasm_v128_load(p); }
inline void store(std::uint32_t* p, V v) { wasm_v128_store(p, v); }
inline V splat32(std::uint32_t x) { return wasm_i32x4_splat(static_cast<int>(x)); }
inline V splat16(std::uint32_t x) { return wasm_i16x8_splat(static_cast<short>(x)); }
inline V low16(V x) { return wasm_u16x8_extend_low_u8x16(x); }
inline V high16(V x) { return wasm_u16x8_extend_high_u8x16(x); }
// Signed input and unsigned saturation, as in the SSE2 pack, so the same limit on lanes holds.
inline V pack(V lo, V hi) { return wasm_u8x16_narrow_i16x8(lo, hi); }
inline V mul16(V a, V b) { return wasm_i16x8_mul(a, b); }
inline V add16(V a, V b) { return wasm_i16x8_add(a, b); }
inline V sub16(V a, V b) { return wasm_i16x8_sub(a, b); }
inline V shr16by8(V a) { return wasm_u16x8_shr(a, 8); }
inline V addSaturated8(V a, V b) { return wasm_u8x16_add_sat(a, b); }
// Indices 0 to 7 pick from the first operand, so 3 and 7 are the alphas of its two pixels.
inline V alpha16(V x16) { return wasm_i16x8_shuffle(x16, x16, 3, 3, 3, 3, 7, 7, 7, 7); }
inline bool allZero(V x) { return !wasm_v128_any_true(x); }
inline bool allOpaque(V x) {
  return wasm_i32x4_all_true(wasm_i32x4_eq(wasm_u32x4_shr(x, 24), splat32(255)));
}
inline V make4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // Takes lane 0 first, so the arguments keep their order here.
  return wasm_u32x4_make(a, b, c, d);
}
inline V pairsLow(V x) { return wasm_i32x4_shuffle(x, x, 0, 0, 1, 1); }
inline V pairsHigh(V x) { return wasm_i32x4_shuffle(x, x, 2, 2, 3, 3); }
inline bool allEqual(V a, V b) { return wasm_i32x4_all_true(wasm_i32x4_eq(a, b)); }
#endif

} // namespace compositor::lanes
#endif
