/*
 * Walks a row one pixel at a time through the arithmetic of pixel_math.h, and hands out the kernel
 * tables. rows() picks a table by Path, and simdName() names what stands behind Path::Simd. Where
 * neither instruction set is compiled in, the scalar functions fill the SIMD table as well, so
 * both paths give the same results.
 */
#include "platform/compositor/pixel_math.h"
#include "platform/compositor/rows.h"

namespace compositor {
namespace {

void fillRow(std::uint32_t* d, int n, std::uint32_t color) {
  if (channel(color, 24) == 255) {
    for (int i = 0; i < n; ++i) d[i] = color;
    return;
  }
  for (int i = 0; i < n; ++i) d[i] = over(color, d[i]);
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t factors, bool plain) {
  for (int i = 0; i < n; ++i) d[i] = over(plain ? s[i] : modulate(s[i], factors), d[i]);
}

void addRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t fade) {
  // A fade of 255 would scale each channel to itself, so the multiplication is skipped.
  for (int i = 0; i < n; ++i) d[i] = addSaturated(fade == 255 ? s[i] : scale(s[i], fade), d[i]);
}

void bilinearRow(std::uint32_t* out, const std::uint32_t* r0, const std::uint32_t* r1,
                 const int* c0, const int* c1, const std::uint32_t* fx, std::uint32_t fy, int n) {
  for (int i = 0; i < n; ++i)
    out[i] = bilinear(r0[c0[i]], r0[c1[i]], r1[c0[i]], r1[c1[i]], fx[i], fy);
}

} // namespace

const Rows detail::kScalarRows{fillRow, overRow, addRow, bilinearRow};

const Rows& rows(Path path) { return path == Path::Simd ? detail::kSimdRows : detail::kScalarRows; }
const char* simdName() { return detail::kSimdName; }

#if !defined(__SSE2__) && !defined(__wasm_simd128__)
const Rows detail::kSimdRows{fillRow, overRow, addRow, bilinearRow};
const char* const detail::kSimdName = "scalar";
#endif

} // namespace compositor
