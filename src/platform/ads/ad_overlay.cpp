/*
 * Draws the ad view it is handed into the window's picture, keeping the still parts as images and
 * repainting only the video's moving parts. draw() chooses the banner or a page; bake() turns the
 * shared shape drawer towards an image for a while, and the result is copied to the target. During
 * a bake, origin_ shifts the layout so that window positions land inside the image. Sizes and
 * places come from the letterbox given to resize(), which must therefore run before the first draw
 * and again when the window changes.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using Screen = AdView::Screen;

// Both edges are rounded and the size taken between them, so areas sharing an edge meet exactly.
// With x 10.4 and w 5.3 the edges become 10 and 16, a width of 6, where rounding the width alone
// would give 5.
compositor::Rect pixels(const compositor::Area& r) {
  const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
  return {x, y, static_cast<int>(std::lround(r.x + r.w)) - x,
          static_cast<int>(std::lround(r.y + r.h)) - y};
}

} // namespace

AdOverlay::AdOverlay(TextRaster& letters) : texts_(letters) {}

void AdOverlay::resize(const Letterbox& box) {
  box_ = box;
  texts_.clear();
  page_ = {};
  banner_ = {};
  picture_ = {};
  pageKey_ = -1;
}

// The banner's image stays because it is already painted and needs no texts to be copied again.
void AdOverlay::closed() {
  texts_.clear();
  page_ = {};
  picture_ = {};
  pageKey_ = -1;
}

// Nothing shown is 0 and the banner is 1, so full-screen views count from 2 to keep clear of both.
std::uint64_t AdOverlay::look(const AdView& v) {
  if (v.screen == Screen::None) return v.bannerShown ? 1 : 0;
  std::uint64_t h = 2 + static_cast<std::uint64_t>(v.screen);
  if (v.screen != Screen::RewardedVideo) return h;
  // The video moves with its progress; a bar pixel is far coarser than this.
  h = h * 1000003 + (v.watched ? 1 : 0);
  // Rounded up just as the countdown is: 4.2 and 4.9 seconds left both show 5 and add the same
  // number here.
  h = h * 1000003 + static_cast<std::uint64_t>(std::ceil(std::max(v.secondsLeft, 0.0)));
  return h * 1000003 +
         static_cast<std::uint64_t>(std::lround(std::clamp(v.progress, 0.0, 1.0) * 4096));
}

void AdOverlay::draw(const AdView& v, const compositor::Canvas& target) {
  texts_.nextFrame();
  shapes_.target(target);
  const compositor::Rect all = target.bounds();
  if (v.screen == Screen::None) {
    if (v.bannerShown) {
      const compositor::Rect r = bannerRect();
      // An image with a width is reused as it is; only resize() empties this one. A strip without
      // area fails to bake and nothing is copied.
      if (banner_.width() > 0 || bake(banner_, r.x, r.y, r.w, r.h, [this] { paintBanner(); }))
        compositor::copy(target, all, banner_.view(), r.x, r.y);
    }
  } else {
    const bool watched = v.screen == Screen::RewardedVideo && v.watched;
    // Each screen has two keys, so the video's page is baked again once when it becomes watched: a
    // screen of value 1 goes from 2 to 3.
    const int key = static_cast<int>(v.screen) * 2 + (watched ? 1 : 0);
    auto paintPage = [&] {
      switch (v.screen) {
      case Screen::RewardedVideo: paintVideoPage(watched); break;
      case Screen::Interstitial: paintInterstitial(); break;
      case Screen::BannerPage: paintBannerPage(); break;
      case Screen::None: break;
      }
    };
    // A failed bake leaves -1, so the page is painted straight into the target below and baking is
    // tried again next frame.
    if (key != pageKey_ || page_.width() != target.w || page_.height() != target.h)
      pageKey_ = bake(page_, 0, 0, target.w, target.h, paintPage) ? key : -1;
    if (pageKey_ == key)
      compositor::copy(target, all, page_.view(), 0, 0);
    else
      paintPage();
    if (v.screen == Screen::RewardedVideo) {
      drawVideoPicture(v.progress);
      paintVideoMotion(v);
    }
  }
}

// The shape drawer is shared, so its canvas is put back afterwards; otherwise the rest of the
// frame would land in the image. For a strip at window row 700, origin_.y is 700 and its top is
// painted on row 0.
template <class Paint>
bool AdOverlay::bake(compositor::Image& image, int x, int y, int w, int h, Paint&& paint) {
  if (w <= 0 || h <= 0) return false;
  image = compositor::Image(w, h);
  const compositor::Canvas before = shapes_.canvas();
  shapes_.target(image.canvas());
  origin_ = {static_cast<float>(x), static_cast<float>(y)};
  paint();
  origin_ = {};
  shapes_.target(before);
  return true;
}

void AdOverlay::drawVideoPicture(double progress) {
  const Colour tint = videoTint(progress);
  const compositor::Rect r = videoRect();
  // Painted once in white and greys, tinted as the video plays.
  if (picture_.width() > 0 || bake(picture_, r.x, r.y, r.w, r.h, [this] {
        paintVideoPicture({255, 255, 255, 255});
      }))
    compositor::blend(shapes_.canvas(), shapes_.canvas().bounds(), picture_.view(), r.x, r.y,
                      {tint.r, tint.g, tint.b, 255});
  else
    paintVideoPicture(tint);
}

void AdOverlay::clear(Colour c) {
  const compositor::Canvas& t = shapes_.canvas();
  compositor::fill(t, t.bounds(), t.bounds(), compositor::premultiplied(c.r, c.g, c.b, 255));
}

// --- Where things go --------------------------------------------------------------

compositor::Area AdOverlay::place(float x, float y, float w, float h) const {
  // Only the corner moves with the play area and the origin; sizes just scale. In a play area at x
  // = 100 and 400 wide, 0.5 lands on pixel 300.
  const IRect& a = box_.pixelArea();
  return {static_cast<float>(a.x) - origin_.x + across(x),
          static_cast<float>(a.y) - origin_.y + down(y), across(w), down(h)};
}

compositor::Rect AdOverlay::bannerRect(const Letterbox& frame) {
  const IRect& a = frame.pixelArea();
  const auto w = static_cast<float>(a.w), h = static_cast<float>(a.h);
  return pixels({static_cast<float>(a.x) + ad_layout::kBanner.x * w,
                 static_cast<float>(a.y) + ad_layout::kBanner.y * h, ad_layout::kBanner.w * w,
                 ad_layout::kBanner.h * h});
}

compositor::Rect AdOverlay::videoRect() const {
  const IRect& a = box_.pixelArea();
  return pixels({static_cast<float>(a.x) + across(0.04f), static_cast<float>(a.y) + down(0.125f),
                 across(0.92f), down(0.39f)});
}

void AdOverlay::backdrop(Colour top, Colour bottom) {
  const compositor::Canvas& t = shapes_.canvas();
  // Solid first: what the last frame left is covered whatever the shapes
  // leave at their edges.
  clear(bottom);
  shapes_.gradientRect({0, 0, static_cast<float>(t.w), static_cast<float>(t.h)}, top, bottom);
}

float AdOverlay::text(std::string_view s, float x, float y, float height, bool bold, Colour c,
                      Align align, bool shadow) {
  const int px = std::max(1, static_cast<int>(std::lround(down(height))));
  // The alpha stays out of the text request and is applied in the blend, so one image serves a
  // colour at any opacity.
  const std::uint32_t rgb = (std::uint32_t{c.r} << 16) | (c.g << 8) | c.b;
  const TextImage* t = texts_.get(s, px, bold, shadow, rgb);
  if (!t) return 0;
  const float w = static_cast<float>(t->textW);
  const float left = align == Align::Center ? x - w / 2 : align == Align::Right ? x - w : x;
  // Whole pixels: the glyphs are drawn one to one, as sharp as rendered.
  const compositor::Canvas& to = shapes_.canvas();
  // Stepping back by the inset puts the text box, not the edge of its image, at the wanted place.
  compositor::blend(to, to.bounds(), t->image.view(), static_cast<int>(std::round(left)) - t->inset,
                    static_cast<int>(std::round(y - static_cast<float>(t->textH) / 2)) - t->inset,
                    {255, 255, 255, c.a});
  return w;
}

float AdOverlay::textWidth(std::string_view s, float height, bool bold) {
  const TextImage* t =
      texts_.get(s, std::max(1, static_cast<int>(std::lround(down(height)))), bold, false);
  return t ? static_cast<float>(t->textW) : 0;
}

} // namespace platform
