#pragma once
// The page's canvas as a picture to draw into: the compositor draws the
// frame into `canvas()` (the game's premultiplied 0xAARRGGBB pixels, in
// the wasm heap), and `present` hands the canvas only the rects that
// changed. The browser wants RGBA bytes: each rect is turned into them in
// a buffer of the heap that the page's ImageData looks at (no copy on the
// page's side), and put on the canvas with putImageData's dirty rect.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/compositor/image.h"

namespace platform {

class CanvasPicture {
public:
  // Sizes the canvas's backing store (pixels) and the pictures behind it.
  void resize(int pixelW, int pixelH);
  compositor::Canvas canvas() { return frame_.canvas(); }
  int width() const { return frame_.width(); }
  int height() const { return frame_.height(); }
  // Puts these rects of the frame on the canvas; the bytes handed over.
  std::size_t present(std::span<const compositor::Rect> rects);
  std::size_t presentWhole();

private:
  compositor::Image frame_;
  std::vector<std::uint32_t> rgba_; // the page's ImageData looks at these bytes
};

// The frame's pixels as the page's RGBA bytes (opaque: a frame covers
// the canvas), one row of `count` pixels.
void toPageBytes(const std::uint32_t* from, std::uint32_t* to, int count);

} // namespace platform
