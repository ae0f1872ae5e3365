#pragma once
// Pictures as the compositor sees them: premultiplied 0xAARRGGBB pixels in
// rows (`stride` pixels apart), and the integer rects draws are clipped to.
#include <cstdint>
#include <vector>

namespace compositor {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  Rect intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// A draw's place where it is stretched: fractional, in target pixels.
struct Area {
  float x = 0, y = 0, w = 0, h = 0;
};

// Pixels read by a draw.
struct ImageView {
  const std::uint32_t* pixels = nullptr;
  int w = 0, h = 0, stride = 0;
  const std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
  bool empty() const { return !pixels || w <= 0 || h <= 0; }
};

// Pixels drawn into: an image of the game's own, a window's surface, a
// browser's canvas buffer.
struct Canvas {
  std::uint32_t* pixels = nullptr;
  int w = 0, h = 0, stride = 0;
  std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
  Rect bounds() const { return {0, 0, w, h}; }
  ImageView view() const { return {pixels, w, h, stride}; }
};

// An image that owns its pixels (transparent when made).
class Image {
public:
  Image() = default;
  Image(int w, int h);
  // Takes `pixels` (w * h of them, row after row) as they are.
  Image(int w, int h, std::vector<std::uint32_t>&& pixels);
  int width() const { return w_; }
  int height() const { return h_; }
  ImageView view() const { return {pixels_.data(), w_, h_, w_}; }
  Canvas canvas() { return {pixels_.data(), w_, h_, w_}; }
  std::uint32_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * w_ + x]; }
  std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * w_ + x]; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// A straight-alpha colour as a premultiplied pixel.
std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

} // namespace compositor
