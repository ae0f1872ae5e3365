// The kernels four pixels at a time (lanes.h: SSE2 or WASM SIMD), lane for
// lane the reference's arithmetic; tails go through the reference's math.
#include "platform/compositor/lanes.h"

#if defined(COMPOSITOR_LANES)
#include "platform/compositor/pixel_math.h"
#include "platform/compositor/rows.h"

namespace compositor {
namespace {

using namespace lanes;

// x * k / 255 rounded, on 16-bit lanes holding bytes.
inline V mul255(V x, V k) {
  const V t = add16(mul16(x, k), splat16(128));
  return shr16by8(add16(t, shr16by8(t)));
}

// Four pixels' bytes times the 16-bit lanes of `k16` (one pixel's worth).
inline V modulate4(V s, V k16) { return pack(mul255(low16(s), k16), mul255(high16(s), k16)); }

// Four premultiplied pixels over four.
inline V over4(V s, V d) {
  const V full = splat16(255);
  const V lo = mul255(low16(d), sub16(full, alpha16(low16(s))));
  const V hi = mul255(high16(d), sub16(full, alpha16(high16(s))));
  return addSaturated8(s, pack(lo, hi));
}

void fillRow(std::uint32_t* d, int n, std::uint32_t color) {
  const V c = splat32(color);
  int i = 0;
  if (channel(color, 24) == 255) {
    for (; i + 4 <= n; i += 4) store(d + i, c);
    for (; i < n; ++i) d[i] = color;
    return;
  }
  const V keep = splat16(255 - channel(color, 24));
  for (; i + 4 <= n; i += 4) store(d + i, addSaturated8(c, modulate4(load(d + i), keep)));
  for (; i < n; ++i) d[i] = over(color, d[i]);
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t factors, bool plain) {
  const V k16 = low16(splat32(factors));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    V sv = load(s + i);
    if (!plain) sv = modulate4(sv, k16);
    if (allZero(sv)) continue; // covers nothing
    store(d + i, allOpaque(sv) ? sv : over4(sv, load(d + i)));
  }
  for (; i < n; ++i) d[i] = over(plain ? s[i] : modulate(s[i], factors), d[i]);
}

void addRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t fade) {
  const V f16 = splat16(fade);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    V sv = load(s + i);
    if (fade != 255) sv = modulate4(sv, f16);
    if (allZero(sv)) continue; // adds nothing
    store(d + i, addSaturated8(load(d + i), sv));
  }
  for (; i < n; ++i) d[i] = addSaturated(fade == 255 ? s[i] : scale(s[i], fade), d[i]);
}

} // namespace

const Rows detail::kSimdRows{fillRow, overRow, addRow};
const char* const detail::kSimdName = COMPOSITOR_LANES;

} // namespace compositor
#endif
