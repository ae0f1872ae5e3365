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

// a + (b - a) * f / 256 on 16-bit lanes, as lerp() does channel by
// channel: a * (256 - f) + b * f fits 16 bits for bytes.
inline V lerp16(V a, V b, V f, V g) { return shr16by8(add16(mul16(a, g), mul16(b, f))); }

void bilinearRow(std::uint32_t* out, const std::uint32_t* r0, const std::uint32_t* r1,
                 const int* c0, const int* c1, const std::uint32_t* fx, std::uint32_t fy, int n) {
  const V wy = splat16(fy), gy = splat16(256 - fy), full = splat16(256);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const V a = make4(r0[c0[i]], r0[c0[i + 1]], r0[c0[i + 2]], r0[c0[i + 3]]);
    const V b = make4(r0[c1[i]], r0[c1[i + 1]], r0[c1[i + 2]], r0[c1[i + 3]]);
    const V c = make4(r1[c0[i]], r1[c0[i + 1]], r1[c0[i + 2]], r1[c0[i + 3]]);
    const V d = make4(r1[c1[i]], r1[c1[i + 1]], r1[c1[i + 2]], r1[c1[i + 3]]);
    if (allEqual(a, b) && allEqual(c, d) && allEqual(a, c)) {
      store(out + i, a); // one pixel under each: nothing to weigh
      continue;
    }
    // Each pixel's weight across in the 16-bit lanes of its channels.
    const V f =
        make4(fx[i] * 0x10001u, fx[i + 1] * 0x10001u, fx[i + 2] * 0x10001u, fx[i + 3] * 0x10001u);
    const V flo = pairsLow(f), fhi = pairsHigh(f);
    const V glo = sub16(full, flo), ghi = sub16(full, fhi);
    const V top0 = lerp16(low16(a), low16(b), flo, glo),
            top1 = lerp16(high16(a), high16(b), fhi, ghi);
    const V bot0 = lerp16(low16(c), low16(d), flo, glo),
            bot1 = lerp16(high16(c), high16(d), fhi, ghi);
    store(out + i, pack(lerp16(top0, bot0, wy, gy), lerp16(top1, bot1, wy, gy)));
  }
  for (; i < n; ++i) out[i] = bilinear(r0[c0[i]], r0[c1[i]], r1[c0[i]], r1[c1[i]], fx[i], fy);
}

} // namespace

const Rows detail::kSimdRows{fillRow, overRow, addRow, bilinearRow};
const char* const detail::kSimdName = COMPOSITOR_LANES;

} // namespace compositor
#endif
