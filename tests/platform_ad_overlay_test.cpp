// The ad network's screens drawn into memory by the compositor, checked by
// pixels where the network's layout puts its controls.
#include "platform/ads/ad_overlay.h"

#include "platform/compositor/draw.h"
#include "platform/sdl/sdl_text_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>

namespace {

using platform::AdView;
using Screen = AdView::Screen;
namespace layout = platform::ad_layout;

constexpr std::uint32_t kFill = 0xFFFF00FF; // magenta: no screen uses it

int distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
  return d;
}

// A window-sized picture with the overlay drawing into it.
struct Overlay {
  Overlay(int w, int h)
      : picture(w, h), box(w, h, w, h), letters(platform::findFontFiles("", err), err),
        overlay(letters) {
    overlay.resize(box);
  }
  // The picture filled with kFill, then `view` drawn over it.
  void draw(const AdView& view) {
    const compositor::Canvas c = picture.canvas();
    compositor::fill(c, c.bounds(), c.bounds(), kFill);
    overlay.draw(view, c);
  }
  std::uint32_t at(int x, int y) const { return picture.at(x, y) | 0xFF000000u; }
  // The pixel at a point of the play area, in its fractions.
  std::uint32_t atPlay(float fx, float fy) const {
    const platform::IRect& a = box.pixelArea();
    return at(a.x + static_cast<int>(fx * static_cast<float>(a.w)),
              a.y + static_cast<int>(fy * static_cast<float>(a.h)));
  }
  int width() const { return picture.width(); }
  int height() const { return picture.height(); }

  compositor::Image picture;
  const platform::Letterbox box;
  std::ostringstream err;
  platform::SdlTextRaster letters;
  platform::AdOverlay overlay;
};

TEST(AdOverlay, DrawsNothingWithoutAnAdOnScreen) {
  Overlay o(540, 960);
  o.draw(AdView{});
  for (int y = 0; y < o.height(); y += 3)
    for (int x = 0; x < o.width(); x += 3) ASSERT_EQ(o.at(x, y), kFill) << x << "," << y;
}

struct WindowSize {
  const char* name;
  int w, h;
};

class AdOverlayWindows : public testing::TestWithParam<WindowSize> {};

// The strip sits on the play area's bottom edge, wherever the letterbox
// puts the play area, and touches nothing else.
TEST_P(AdOverlayWindows, TheBannerStripCoversItsRectAndNothingElse) {
  Overlay o(GetParam().w, GetParam().h);
  o.draw(AdView{.bannerShown = true});
  const platform::IRect& a = o.box.pixelArea();
  const float top = static_cast<float>(a.y) + layout::kBanner.y * static_cast<float>(a.h);
  const float bottom = top + layout::kBanner.h * static_cast<float>(a.h);
  int inside = 0, covered = 0;
  for (int y = 0; y < o.height(); ++y)
    for (int x = 0; x < o.width(); x += 2) {
      const float fy = static_cast<float>(y) + 0.5f;
      const bool in = x >= a.x && x < a.x + a.w && fy > top && fy < bottom;
      const bool edge = std::fabs(fy - top) < 1.5f || std::fabs(fy - bottom) < 1.5f;
      if (in) {
        ++inside;
        covered += o.at(x, y) != kFill;
      } else if (!edge) {
        ASSERT_EQ(o.at(x, y), kFill) << "outside the strip at " << x << "," << y;
      }
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(covered, inside); // an opaque strip, drawn again each frame
}

// Full-screen views cover the whole window, the letterbox bars too.
TEST_P(AdOverlayWindows, FullScreenViewsCoverTheWholeWindow) {
  Overlay o(GetParam().w, GetParam().h);
  for (Screen s : {Screen::RewardedVideo, Screen::Interstitial, Screen::BannerPage}) {
    o.draw(AdView{.screen = s, .bannerShown = true});
    for (int y = 0; y < o.height(); y += 5)
      for (int x = 0; x < o.width(); x += 5)
        ASSERT_NE(o.at(x, y), kFill) << "screen " << static_cast<int>(s) << " at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdOverlayWindows,
                         testing::Values(WindowSize{"Portrait", 540, 960},
                                         WindowSize{"BarsBeside", 1200, 700},
                                         WindowSize{"BarsAboveAndBelow", 540, 1300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The close control and the action button stand out from the backdrop:
// the backdrop's shade at the same row shows in the bar beside the play
// area (it changes only from top to bottom).
TEST(AdOverlay, EveryFullScreenViewShowsItsCloseAndActionControls) {
  Overlay o(800, 960); // bars 130 px wide each side
  ASSERT_EQ(o.box.pixelArea().x, 130);
  auto centre = [](const platform::AdRect& r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };
  for (Screen s : {Screen::RewardedVideo, Screen::Interstitial, Screen::BannerPage}) {
    o.draw(AdView{.screen = s, .secondsLeft = 3, .progress = 0.4});
    for (const platform::AdRect& r : {layout::kClose, layout::kAction}) {
      const auto [fx, fy] = centre(r);
      const int row = static_cast<int>(fy * 960);
      EXPECT_GT(distance(o.atPlay(fx, fy), o.at(20, row)), 120)
          << "screen " << static_cast<int>(s) << ", control at " << fx << "," << fy;
    }
  }
}

TEST(AdOverlay, TheRewardedVideoCountsDownFillsItsBarAndShowsTheReward) {
  Overlay o(540, 960);
  auto frame = [&](double left, double progress, bool watched) {
    o.draw(AdView{.screen = Screen::RewardedVideo,
                  .secondsLeft = left,
                  .progress = progress,
                  .watched = watched});
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 540; ++x) pixels.push_back(o.at(x, y));
    return pixels;
  };
  // The middle of the progress bar: dim track early, bright fill late.
  const float barX = 0.5f, barY = 0.66f;
  const std::vector<std::uint32_t> early = frame(4.2, 0.16, false);
  const std::uint32_t track = o.atPlay(barX, barY);
  const std::vector<std::uint32_t> late = frame(0.8, 0.84, false);
  const std::uint32_t filled = o.atPlay(barX, barY);
  EXPECT_GT(distance(filled, track), 150);
  EXPECT_GT((filled >> 16) & 255, 200u); // the gold fill
  EXPECT_NE(early, late);
  // Seen to the end: a green tick replaces the countdown.
  frame(0, 1, true);
  const std::uint32_t tick = o.atPlay(0.463f, 0.5725f); // on the disc, off the tick
  EXPECT_GT((tick >> 8) & 255, ((tick >> 16) & 255) + 60) << std::hex << tick;

  // What the window redraws by: the same view looks the same, the count
  // and the bar change it.
  const AdView a{.screen = Screen::RewardedVideo, .secondsLeft = 3.5, .progress = 0.3};
  AdView b = a;
  EXPECT_EQ(platform::AdOverlay::look(a), platform::AdOverlay::look(b));
  b.progress = 0.31;
  EXPECT_NE(platform::AdOverlay::look(a), platform::AdOverlay::look(b));
  EXPECT_NE(platform::AdOverlay::look(AdView{}),
            platform::AdOverlay::look(AdView{.bannerShown = true}));
}

} // namespace
