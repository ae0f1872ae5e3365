#pragma once
// The kernels, a row at a time: what every draw comes down to. Two sets
// with the same results to the bit: the scalar reference and the SIMD one
// (SSE2 on x86-64, WASM SIMD in the browser; the reference where neither).
#include <cstdint>

namespace compositor {

enum class Path : std::uint8_t { Scalar, Simd };

struct Rows {
  // `n` pixels of `d` covered by the premultiplied `color`.
  void (*fill)(std::uint32_t* d, int n, std::uint32_t color);
  // Source over: `s` multiplied channel by channel by `factors` (a Paint's),
  // unless `plain`, then laid over `d`.
  void (*over)(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t factors, bool plain);
  // Light: `s` times `fade` (0..255) added onto `d`, saturating.
  void (*add)(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t fade);
  // Smooth samples of two source rows: `out[i]` the pixels at columns
  // `c0[i]` and `c1[i]` of `r0` and `r1`, `fx[i]` (0..255) of the way
  // across and `fy` down.
  void (*bilinear)(std::uint32_t* out, const std::uint32_t* r0, const std::uint32_t* r1,
                   const int* c0, const int* c1, const std::uint32_t* fx, std::uint32_t fy, int n);
};

const Rows& rows(Path path);
// The instruction set behind Path::Simd ("SSE2", "WASM SIMD", or "scalar").
const char* simdName();

namespace detail {
extern const Rows kScalarRows;
extern const Rows kSimdRows;
extern const char* const kSimdName;
} // namespace detail

} // namespace compositor
