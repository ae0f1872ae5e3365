// The banner never covers play: with a banner up the layout reserves its
// strip at the bottom of the frame and the play area (walls, floor,
// paddle, the tutorial hand, everything the world draws) sits above it,
// in a window of the game's shape, a tall one and a wide one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ad_network.h"
#include "platform/window/letterbox.h"
#include "play_game.h"

namespace {

using engine::GameObject;
using platform::IRect;
using platform::Letterbox;

struct Shape {
  const char* name;
  int w, h;
  int scale; // drawable pixels per window point
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class BannerLayout : public testing::TestWithParam<Shape> {
protected:
  Letterbox box() const {
    const Shape& s = GetParam();
    return {s.w, s.h, s.w * s.scale, s.h * s.scale, platform::ad_layout::kBanner.h};
  }
};

int bottom(const IRect& r) { return r.y + r.h; }

TEST_P(BannerLayout, ThePlayAreaSitsOnTheBannersStripAsLargeAsFits) {
  const Shape& s = GetParam();
  const Letterbox b = box();
  const Letterbox frame = b.frameOnly();
  EXPECT_EQ(frame.area(), b.frame());
  EXPECT_EQ(frame.strip(), IRect{}); // no strip, as without a banner

  // The banner as the overlay draws it: across the frame's bottom.
  const compositor::Rect banner = platform::AdOverlay::bannerRect(frame);
  EXPECT_EQ(b.pixelStrip().y + b.pixelStrip().h, bottom(frame.pixelArea()));
  EXPECT_LE(b.pixelStrip().y, banner.y);
  // The play area: above it, touching it, inside the window, 9:16.
  const IRect& a = b.pixelArea();
  EXPECT_LE(bottom(a), banner.y);
  EXPECT_GE(bottom(a), banner.y - 1);
  EXPECT_GE(a.y, 0);
  EXPECT_GE(a.x, frame.pixelArea().x);
  EXPECT_LE(a.x + a.w, frame.pixelArea().x + frame.pixelArea().w);
  EXPECT_NEAR(static_cast<double>(a.w) / a.h, 9.0 / 16.0, 2.0 / a.h);
  EXPECT_NEAR(a.x + a.w / 2.0, frame.pixelArea().x + frame.pixelArea().w / 2.0, 1);
  // As large as the room above the strip allows: its height or the frame's width.
  EXPECT_TRUE(a.h >= b.pixelStrip().y - 1 || a.w >= frame.pixelArea().w - 1) << s.name;
  // Window points and pixels agree.
  EXPECT_NEAR(static_cast<float>(b.area().h) * b.pixelScale(), static_cast<float>(a.h), 1.0f);
}

// The lowest point any picture of the object (or its children) reaches,
// in world units.
float lowestDrawn(const GameObject& o) {
  float low = o.position().y;
  if (const engine::SpriteRenderer* s = o.sprite())
    low = o.position().y - std::fabs(s->size.y * o.lossyScale().y) / 2;
  for (const GameObject* c : o.children())
    if (c->activeSelf()) low = std::min(low, lowestDrawn(*c));
  return low;
}

TEST_P(BannerLayout, TheLevelIsDrawnAboveTheBanner) {
  const Letterbox b = box();
  const compositor::Rect banner = platform::AdOverlay::bannerRect(b.frameOnly());
  play_test::PlayGame g;
  g.rt.screen() = b.screen();
  g.load();
  g.frames(1);
  const engine::Camera& cam = g.rt.camera();
  // A world height as a row of drawable pixels, clipped to the play area
  // as the renderer clips what it draws.
  auto pixelRow = [&](float worldY) {
    const engine::Vec2 s = cam.worldToScreen({0, worldY, 0}, g.rt.screen());
    const float clipped = std::clamp(s.y, 0.0f, static_cast<float>(g.rt.screen().height));
    return b.screenToPixel({0, clipped}).y;
  };
  const float bannerTop = static_cast<float>(banner.y);
  struct Part {
    const char* name;
    const GameObject* object;
  };
  const GameObject* floor = g.rt.find("Floor");
  ASSERT_NE(floor, nullptr);
  for (const Part& p :
       {Part{"paddle", &g.paddle()}, Part{"ball", &g.ball()},
        Part{"tutorial hand", g.gm().tutorialFinger.get()}, Part{"floor", floor},
        Part{"left wall", g.rt.find("LeftWall")}, Part{"right wall", g.rt.find("RightWall")}}) {
    ASSERT_NE(p.object, nullptr) << p.name;
    EXPECT_LE(pixelRow(lowestDrawn(*p.object)), bannerTop) << p.name;
  }
  // The paddle and the hand show whole, above the strip, not cut by it.
  EXPECT_LT(pixelRow(lowestDrawn(*g.gm().tutorialFinger)), bannerTop - 1);
  EXPECT_GT(cam.worldToScreen({0, lowestDrawn(*g.gm().tutorialFinger), 0}, g.rt.screen()).y, 0);
  EXPECT_GT(cam.worldToScreen({0, lowestDrawn(g.paddle()), 0}, g.rt.screen()).y, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayout,
                         testing::Values(Shape{"phone 540x960", 540, 960, 1},
                                         Shape{"tall 540x1200 at 2x", 540, 1200, 2},
                                         Shape{"wide 900x700", 900, 700, 1}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           return n.substr(0, n.find(' '));
                         });

// Without a banner nothing is reserved: the play area is the frame.
TEST(BannerLayoutNone, WithoutABannerThePlayAreaIsTheWholeFrame) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{540, 1200}, std::pair{900, 700}}) {
    const Letterbox b(w, h, w, h);
    EXPECT_EQ(b.area(), b.frame());
    EXPECT_EQ(b.strip(), IRect{});
  }
}

} // namespace
