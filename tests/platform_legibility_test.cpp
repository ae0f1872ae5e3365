// Legibility of what the player must follow and read: the ball, the
// paddle and the pickups stand out from every theme's backdrop where play
// happens (at least 3:1), and the soft captions read on their cards and
// plates (at least 4.5:1), as contrast ratios of relative luminance.
#include "app/game_interface_kit.h"
#include "levels/themes.h"
#include "platform/art/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Colour {
  double r = 0, g = 0, b = 0; // 0..1, straight
};

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(Colour c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
Colour pixel(const platform::paint::Bitmap& bm, int x, int y) {
  const auto& p = bm.at(x, y);
  const double a = std::max<double>(p[3], 1);
  return {p[0] / a, p[1] / a, p[2] / a};
}
Colour of(engine::Color c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

// The mean colour of a sprite's solid body (its glow and soft edge left out).
double bodyLuminance(std::string_view sprite, float w, float h) {
  const auto bm = platform::paintArt(sprite, w, h, 0, 0);
  Colour sum;
  int n = 0;
  for (int y = 0; y < bm.height(); ++y)
    for (int x = 0; x < bm.width(); ++x)
      if (bm.at(x, y)[3] > 230) {
        const Colour c = pixel(bm, x, y);
        sum.r += c.r, sum.g += c.g, sum.b += c.b;
        ++n;
      }
  return luminance({sum.r / n, sum.g / n, sum.b / n});
}

// The play field in world units (a 9:16 screen of 10 units' height): from
// just under the paddle to the top row of bricks, the walls' width apart.
constexpr float kFieldHalfWidth = 2.7f, kFieldBottom = -4.3f, kFieldTop = 4.2f;
// The backdrop picture spans 1.2 x 1.04 of the screen's height, centred.
constexpr float kBackdropW = 12, kBackdropH = 10.4f;
constexpr float kPixelsPerUnit = 40;

struct Thing {
  const char* name;
  std::string_view sprite;
  float w, h; // painted size in pixels
};
constexpr Thing kThings[] = {{"ball", "ball", 40, 40},
                             {"paddle", "paddle", 200, 46},
                             {"star", "pickup/star", 60, 60},
                             {"super star", "pickup/superstar", 60, 60},
                             {"returns", "pickup/live", 60, 60},
                             {"fireball", "pickup/fireball", 60, 60},
                             {"large paddle", "pickup/largepaddle", 60, 60}};

TEST(Legibility, BallPaddleAndPickupsStandOutFromEveryThemesBackdropWherePlayHappens) {
  double things[std::size(kThings)];
  for (std::size_t i = 0; i < std::size(kThings); ++i)
    things[i] = bodyLuminance(kThings[i].sprite, kThings[i].w, kThings[i].h);
  for (const levels::Theme& theme : levels::kThemes) {
    SCOPED_TRACE(std::string(theme.name));
    const auto bg = platform::paintArt(theme.background, kBackdropW * kPixelsPerUnit,
                                       kBackdropH * kPixelsPerUnit, 0, 0);
    const auto at = [&](float x, float y) {
      const int px =
          std::clamp(static_cast<int>((x + kBackdropW / 2) * kPixelsPerUnit), 0, bg.width() - 1);
      const int py =
          std::clamp(static_cast<int>((kBackdropH / 2 - y) * kPixelsPerUnit), 0, bg.height() - 1);
      return luminance(pixel(bg, px, py));
    };
    std::vector<double> worst(std::size(kThings), 1e9);
    std::vector<std::string> where(std::size(kThings));
    for (float y = kFieldBottom; y <= kFieldTop; y += 0.1f)
      for (float x = -kFieldHalfWidth; x <= kFieldHalfWidth; x += 0.1f) {
        const double l = at(x, y);
        for (std::size_t i = 0; i < std::size(kThings); ++i) {
          const double c = contrast(things[i], l);
          if (c < worst[i]) {
            worst[i] = c;
            where[i] = std::to_string(x) + ", " + std::to_string(y);
          }
        }
      }
    for (std::size_t i = 0; i < std::size(kThings); ++i) {
      EXPECT_GE(worst[i], 3.0) << kThings[i].name << " at " << where[i];
    }
  }
}

TEST(Legibility, SoftCaptionsReadOnTheirCardsAndPlates) {
  using namespace app::kit;
  const double card = bodyLuminance("ui/panel", 600, 400);
  const double plate = bodyLuminance("ui/panel_dark", 500, 140);
  struct Caption {
    const char* what;
    engine::Color ink;
    double under;
  };
  const Caption captions[] = {{"ink on a card", kInk, card},
                              {"soft ink on a card (SCORE, BOOSTERS, SOUND)", kInkSoft, card},
                              {"caption on a dark plate (LEVEL, MOVES)", kCaption, plate},
                              {"gold on a dark plate", kGold, plate}};
  for (const Caption& c : captions) {
    EXPECT_GE(contrast(luminance(of(c.ink)), c.under), 4.5) << c.what;
  }
}

} // namespace
