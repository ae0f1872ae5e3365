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
  for (int i = 0; i < n; ++i) d[i] = addSaturated(fade == 255 ? s[i] : scale(s[i], fade), d[i]);
}

} // namespace

const Rows detail::kScalarRows{fillRow, overRow, addRow};

const Rows& rows(Path path) { return path == Path::Simd ? detail::kSimdRows : detail::kScalarRows; }
const char* simdName() { return detail::kSimdName; }

#if !defined(__SSE2__) && !defined(__wasm_simd128__)
const Rows detail::kSimdRows{fillRow, overRow, addRow};
const char* const detail::kSimdName = "scalar";
#endif

} // namespace compositor
