/*
 * Keeps two buffers of one size, the drawn frame and its RGBA copy, and converts asked rects from
 * the first into the second before the page puts them on its canvas. The page is given the copy's
 * address on a resize and reads it in place from then on, so the buffer must not move in between.
 */
#include "platform/web/canvas_picture.h"

#include <emscripten.h>

#include <algorithm>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace platform {
namespace {

// The canvas gets a new backing store; its ImageData looks at `bytes`.
EM_JS(void, pageCanvasResize, (int w, int h, void* bytes), { Module.bbCanvasResize(w, h, bytes); });
EM_JS(void, pagePut, (int x, int y, int w, int h), { Module.bbPut(x, y, w, h); });

} // namespace

void toPageBytes(const std::uint32_t* from, std::uint32_t* to, int count) {
  int i = 0;
#ifdef __wasm_simd128__
  // B G R A in memory (0xAARRGGBB, little end first) to R G B A.
  for (; i + 4 <= count; i += 4) {
    const v128_t px = wasm_v128_load(from + i);
    const v128_t swapped =
        wasm_i8x16_shuffle(px, px, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    wasm_v128_store(to + i, wasm_v128_or(swapped, wasm_i32x4_splat(static_cast<int>(0xff000000u))));
  }
#endif
  // Without SIMD this does the whole row, else the last 0 to 3 pixels: a count of 10 leaves i at
  // 8.
  for (; i < count; ++i) {
    const std::uint32_t p = from[i];
    // Red and blue change places and alpha is forced: 0x80112233 becomes 0xff332211, bytes 11 22
    // 33 ff.
    to[i] = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
  }
}

void CanvasPicture::resize(int pixelW, int pixelH) {
  pixelW = std::max(pixelW, 1);
  pixelH = std::max(pixelH, 1);
  if (pixelW == frame_.width() && pixelH == frame_.height()) return;
  frame_ = compositor::Image(pixelW, pixelH);
  // Must come before pageCanvasResize, as assign may move the pixels.
  rgba_.assign(static_cast<std::size_t>(pixelW) * pixelH, 0xff000000u);
  pageCanvasResize(pixelW, pixelH, rgba_.data());
}

std::size_t CanvasPicture::present(std::span<const compositor::Rect> rects) {
  const compositor::Rect all{0, 0, frame_.width(), frame_.height()};
  const compositor::Canvas from = frame_.canvas();
  std::size_t bytes = 0;
  for (const compositor::Rect& asked : rects) {
    // Clipping keeps the row offsets below inside both buffers.
    const compositor::Rect r = asked.intersect(all);
    if (r.empty()) continue;
    for (int y = r.y; y < r.bottom(); ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * frame_.width() + r.x;
      toPageBytes(from.row(y) + r.x, rgba_.data() + at, r.w);
    }
    pagePut(r.x, r.y, r.w, r.h);
    bytes += static_cast<std::size_t>(r.w) * r.h * 4;
  }
  return bytes;
}

std::size_t CanvasPicture::presentWhole() {
  const compositor::Rect all{0, 0, frame_.width(), frame_.height()};
  return present(std::span(&all, 1));
}

} // namespace platform
