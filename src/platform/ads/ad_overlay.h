#pragma once
// Draws what the local ad network puts on screen: its full-screen views
// (rewarded video, interstitial, the banner's page) over the whole window
// with their controls where the network's layout puts them in the play
// area, and the banner strip at the bottom of the play area. Sizes follow
// the play area's pixels. What stands still (a view's page, the banner,
// the video's picture) is drawn once into images of the window's size; a
// frame copies them and draws only what moves, so it costs little and
// allocates nothing once its texts are laid out. Everything is drawn by
// the game's compositor into the picture the window shows.
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "platform/ads/ad_shapes.h"
#include "platform/ads/local_ad_network.h"
#include "platform/compositor/image.h"
#include "platform/render/text_images.h"
#include "platform/window/letterbox.h"

namespace platform {

class AdOverlay {
public:
  // `letters` gives the texts' glyphs (it must outlive the overlay).
  explicit AdOverlay(TextRaster& letters);
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // The window's size changed.
  void resize(const Letterbox& box);
  // A digest of what draw() shows for `view`: equal digests, equal pixels.
  static std::uint64_t look(const AdView& view);
  // The view's full-screen page, else the banner strip when it is shown,
  // else nothing, into `target` (the window's picture).
  void draw(const AdView& view, const compositor::Canvas& target);
  // The full-screen view closed: its pictures (each of the window's size)
  // and their texts go until one opens again; the banner's strip stays.
  void closed();
  // Where the banner strip lies, in drawable pixels: at the bottom of the
  // frame the overlay was sized to (of `frame`, for the layout's tests).
  compositor::Rect bannerRect() const { return bannerRect(box_); }
  static compositor::Rect bannerRect(const Letterbox& frame);

private:
  enum class Align { Left, Center, Right };

  // Draws `paint` into `image` (made w x h, transparent), what lands at
  // window pixel (x, y) landing on its corner. False when there is nothing
  // to draw into.
  template <class Paint>
  bool bake(compositor::Image& image, int x, int y, int w, int h, Paint&& paint);
  // Fills the whole of what is drawn into.
  void clear(Colour c);

  // The screens (ad_screens.cpp): what stands still, then what moves.
  void paintVideoPage(bool watched);
  void paintVideoMotion(const AdView& v);
  void paintInterstitial();
  void paintBannerPage();
  void paintBanner();
  // The video's picture, a rounded panel shaded down from `top`.
  void paintVideoPicture(Colour top);
  static Colour videoTint(double progress);
  void drawVideoPicture(double progress);

  // Pieces in play-area fractions, in pixels of where drawing lands.
  compositor::Area place(float x, float y, float w, float h) const;
  compositor::Area place(const AdRect& r) const { return place(r.x, r.y, r.w, r.h); }
  float across(float f) const { return f * static_cast<float>(box_.pixelArea().w); }
  float down(float f) const { return f * static_cast<float>(box_.pixelArea().h); }
  compositor::Rect videoRect() const;
  void backdrop(Colour top, Colour bottom);
  void closeControl(bool onLight, bool subdued);
  void actionButton(const char* label, Colour top, Colour bottom);
  void appIcon(const compositor::Area& r);
  void stars(float x, float y, float height);
  // Text whose glyph box is `height` (fraction of the play area's height)
  // tall with its middle at pixel row y; the drawn width in pixels.
  float text(std::string_view s, float x, float y, float height, bool bold, Colour c,
             Align align = Align::Center, bool shadow = false);
  float textWidth(std::string_view s, float height, bool bold);

  TextImages texts_;
  AdShapes shapes_; // and the picture drawn into
  Letterbox box_;
  engine::Vec2 origin_{}; // the window pixel drawing lands on the target's corner
  compositor::Image page_, banner_, picture_;
  int pageKey_ = -1; // the page `page_` holds
};

} // namespace platform
