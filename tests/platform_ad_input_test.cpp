// Which of the window's pointer events the ad network takes, with the real
// network deciding what a press hits.
#include "platform/ads/ad_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engine/log.h"
#include "platform/ads/local_ad_network.h"

namespace {

using platform::AdView;

// A window 800 x 960 points: the play area is 540 wide from x 130.
constexpr int kW = 800, kH = 960, kLeft = 130;
constexpr float kBannerY = 0.96f * kH, kMiddleY = 0.5f * kH;
constexpr float kCloseX = kLeft + 0.9f * 540, kCloseY = 0.0637f * kH;

SDL_Event mouse(Uint32 type, float x, float y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion = {type, 0, 0, which, 0, static_cast<Sint32>(x), static_cast<Sint32>(y), 0, 0};
  } else {
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
  }
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x / kW; // fractions of the window
  e.tfinger.y = y / kH;
  return e;
}

class AdInputTest : public testing::Test {
protected:
  AdInputTest() : ads({.loadDelay = 0}, 1, log, [this] { return now; }), input(ads) {
    constexpr std::array<std::string_view, 3> kinds{"rewardedvideo", "interstitial", "banner"};
    ads.init("85460dcd", kinds);
    ads.loadBanner();
    ads.displayBanner();
    ads.loadInterstitial();
    ads.advance();
    input.setLayout(platform::Letterbox(kW, kH, kW, kH), kW, kH);
  }

  engine::Log log;
  double now = 100;
  platform::LocalAdNetwork ads;
  platform::AdInput input;
};

TEST_F(AdInputTest, APressOnTheBannerIsTheNetworksToItsReleaseOthersAreTheGames) {
  ASSERT_TRUE(ads.view().bannerShown);
  const float x = kLeft + 270;
  // Beside the banner, in the bar: not pulled onto it.
  EXPECT_FALSE(input.take(mouse(SDL_MOUSEBUTTONDOWN, 40, kBannerY)));
  EXPECT_FALSE(input.take(mouse(SDL_MOUSEBUTTONUP, 40, kBannerY)));
  // A touch's mouse echo is never offered: the touch itself is.
  EXPECT_FALSE(input.take(mouse(SDL_MOUSEBUTTONDOWN, x, kBannerY, SDL_TOUCH_MOUSEID)));
  EXPECT_EQ(ads.view().screen, AdView::Screen::None);

  EXPECT_TRUE(input.take(mouse(SDL_MOUSEBUTTONDOWN, x, kBannerY)));
  EXPECT_EQ(ads.view().screen, AdView::Screen::BannerPage);
  EXPECT_TRUE(input.take(mouse(SDL_MOUSEMOTION, x, kMiddleY)));
  EXPECT_TRUE(input.take(mouse(SDL_MOUSEBUTTONUP, x, kMiddleY)));
  // The page's close: the press and its release, though the page is gone
  // before the release.
  EXPECT_TRUE(input.take(finger(SDL_FINGERDOWN, 7, kCloseX, kCloseY)));
  EXPECT_FALSE(ads.fullScreen());
  EXPECT_TRUE(input.take(finger(SDL_FINGERMOTION, 7, kCloseX, kMiddleY)));
  EXPECT_TRUE(input.take(finger(SDL_FINGERUP, 7, kCloseX, kMiddleY)));
  // The game's own presses, above the banner.
  for (const SDL_Event& e :
       {mouse(SDL_MOUSEBUTTONDOWN, x, kMiddleY), mouse(SDL_MOUSEMOTION, x, kBannerY),
        mouse(SDL_MOUSEBUTTONUP, x, kBannerY), finger(SDL_FINGERDOWN, 8, x, kMiddleY),
        finger(SDL_FINGERMOTION, 8, x, kBannerY), finger(SDL_FINGERUP, 8, x, kBannerY)})
    EXPECT_FALSE(input.take(e)) << e.type;
}

TEST_F(AdInputTest, WhileAFullScreenViewIsUpEveryPointerEventIsTheNetworks) {
  ads.showInterstitial();
  ASSERT_TRUE(ads.fullScreen());
  for (const SDL_Event& e :
       {mouse(SDL_MOUSEMOTION, 400, kMiddleY), mouse(SDL_MOUSEBUTTONUP, 400, kMiddleY),
        mouse(SDL_MOUSEBUTTONDOWN, 400, kMiddleY, 0, SDL_BUTTON_RIGHT),
        mouse(SDL_MOUSEBUTTONDOWN, 400, kMiddleY, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERMOTION, 3, 400, kMiddleY), finger(SDL_FINGERUP, 3, 400, kMiddleY),
        mouse(SDL_MOUSEBUTTONDOWN, 20, kMiddleY)})
    EXPECT_TRUE(input.take(e)) << e.type;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(input.take(key)); // not a pointer: the window decides
  EXPECT_TRUE(ads.fullScreen());
}

} // namespace
