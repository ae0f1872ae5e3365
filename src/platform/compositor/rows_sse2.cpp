// The kernels four pixels at a time in SSE2 (every x86-64 has it). Each
// channel is widened to 16 bits, where a product of two bytes plus the
// rounding fits, and packed back; tails go through the reference's math.
#if defined(__SSE2__)
#include <emmintrin.h>

#include "platform/compositor/pixel_math.h"
#include "platform/compositor/rows.h"

namespace compositor {
namespace {

// x * k / 255 rounded, on 16-bit lanes holding bytes.
inline __m128i mul255(__m128i x, __m128i k) {
  // The largest sum, 255 * 255 + 128 = 65153, fits an unsigned 16-bit lane, and adding its own
  // high byte (254) gives 65407, which still fits. The shifts must be logical: an arithmetic one
  // would take lanes above 32767 for negative numbers.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in its four lanes, inverted (255 - a).
inline __m128i inverseAlpha(__m128i x16) {
  // Widened pixels lie as blue, green, red, alpha, so lane 3 of each half is the alpha; one
  // shuffle spreads it over the low four lanes, the other over the high four.
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x16, _MM_SHUFFLE(3, 3, 3, 3)),
                                        _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_sub_epi16(_mm_set1_epi16(255), a);
}

// The factor pixel widened twice over the eight lanes, so one vector serves both halves of a
// widened row: 0x80402010 becomes 0x10, 0x20, 0x40, 0x80 and the same again.
inline __m128i factorLanes(std::uint32_t k) {
  return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(k)), _mm_setzero_si128());
}

// Four premultiplied pixels over four.
inline __m128i over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
  const __m128i dlo = mul255(_mm_unpacklo_epi8(d, zero), inverseAlpha(slo));
  const __m128i dhi = mul255(_mm_unpackhi_epi8(d, zero), inverseAlpha(shi));
  // The saturating byte add is the clamp to 255 in the scalar over(), needed for sources whose
  // colour exceeds their alpha.
  return _mm_adds_epu8(s, _mm_packus_epi16(dlo, dhi));
}

inline __m128i modulate4(__m128i s, __m128i k16) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(mul255(_mm_unpacklo_epi8(s, zero), k16),
                          mul255(_mm_unpackhi_epi8(s, zero), k16));
}

// True only when whole pixels are zero. Alpha alone would not do: a pixel with colour but no alpha
// still adds light in over4.
inline bool allZero(__m128i x) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(x, _mm_setzero_si128())) == 0xFFFF;
}

// With alpha 255 nothing of the destination is kept, so overRow may store such a group without
// reading what lies below.
inline bool allOpaque(__m128i x) {
  const __m128i a = _mm_srli_epi32(x, 24);
  return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF;
}

void fillRow(std::uint32_t* d, int n, std::uint32_t color) {
  const __m128i c = _mm_set1_epi32(static_cast<int>(color));
  int i = 0;
  if (channel(color, 24) == 255) {
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
    for (; i < n; ++i) d[i] = color;
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  // The share kept is the same for the whole row: a colour of alpha 128 keeps 127, so a
  // destination channel of 200 goes in as 100.
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - channel(color, 24)));
  for (; i + 4 <= n; i += 4) {
    auto* p = reinterpret_cast<__m128i*>(d + i);
    const __m128i dv = _mm_loadu_si128(p);
    const __m128i kept = _mm_packus_epi16(mul255(_mm_unpacklo_epi8(dv, zero), keep),
                                          mul255(_mm_unpackhi_epi8(dv, zero), keep));
    _mm_storeu_si128(p, _mm_adds_epu8(c, kept));
  }
  // The last zero to three pixels go one by one, since a full vector would write past the row; n =
  // 7 is one group and three singles.
  for (; i < n; ++i) d[i] = over(color, d[i]);
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t factors, bool plain) {
  const __m128i k16 = factorLanes(factors);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (!plain) sv = modulate4(sv, k16);
    // Tested after the factors are applied, so pixels that fade to zero are skipped too.
    if (allZero(sv)) continue; // covers nothing
    auto* p = reinterpret_cast<__m128i*>(d + i);
    if (allOpaque(sv)) {
      _mm_storeu_si128(p, sv);
      continue;
    }
    _mm_storeu_si128(p, over4(sv, _mm_loadu_si128(p)));
  }
  for (; i < n; ++i) d[i] = over(plain ? s[i] : modulate(s[i], factors), d[i]);
}

void addRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t fade) {
  // The fade goes into the alpha lane as well, as in scale(). It must stay within 0..255 for the
  // 16-bit products to fit.
  const __m128i f16 = _mm_set1_epi16(static_cast<short>(fade));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (fade != 255) sv = modulate4(sv, f16);
    if (allZero(sv)) continue; // adds nothing
    auto* p = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), sv));
  }
  for (; i < n; ++i) d[i] = addSaturated(fade == 255 ? s[i] : scale(s[i], fade), d[i]);
}

} // namespace

const Rows detail::kSimdRows{fillRow, overRow, addRow};
const char* const detail::kSimdName = "SSE2";

} // namespace compositor
#endif
