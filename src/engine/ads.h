#pragma once
// The advertising network as the game's ad wrapper sees it: banners,
// interstitials and rewarded videos, with their events delivered to the
// registered listeners on the main loop.
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct AdError {
  int code = 0;
  std::string description;
};

// One handler per network event; a listener overrides those it needs.
class AdListener {
public:
  virtual ~AdListener() = default;

  virtual void onBannerLoaded() {}
  virtual void onBannerLoadFailed(const AdError&) {}
  virtual void onBannerClicked() {}
  virtual void onBannerScreenPresented() {}
  virtual void onBannerScreenDismissed() {}
  virtual void onBannerLeftApplication() {}

  virtual void onInterstitialReady() {}
  virtual void onInterstitialLoadFailed(const AdError&) {}
  virtual void onInterstitialShowSucceeded() {}
  virtual void onInterstitialShowFailed(const AdError&) {}
  virtual void onInterstitialClicked() {}
  virtual void onInterstitialOpened() {}
  virtual void onInterstitialClosed() {}
  virtual void onInterstitialRewarded() {}

  virtual void onRewardedVideoAvailabilityChanged(bool /*available*/) {}
  virtual void onRewardedVideoOpened() {}
  virtual void onRewardedVideoRewarded(std::string_view /*rewardName*/, int /*amount*/) {}
  virtual void onRewardedVideoClosed() {}
  virtual void onRewardedVideoStarted() {}
  virtual void onRewardedVideoEnded() {}
  virtual void onRewardedVideoShowFailed(const AdError&) {}
  virtual void onRewardedVideoClicked(std::string_view /*rewardName*/) {}
};

class AdNetwork {
public:
  virtual ~AdNetwork() = default;

  // After this the network loads rewarded videos by itself.
  virtual void init(std::string_view appKey, std::span<const std::string_view> adKinds) = 0;
  // Adding a listener twice has no effect: each hears an event once.
  virtual void addListener(AdListener& l) = 0;
  virtual void removeListener(AdListener& l) = 0;

  virtual void destroyBanner() = 0;
  virtual void loadBanner() = 0; // the standard size, at the bottom of the screen
  virtual void hideBanner() = 0;
  virtual void displayBanner() = 0;

  virtual bool isInterstitialReady() = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;

  // Valid at the moment of the call.
  virtual bool isRewardedVideoAvailable() = 0;
  virtual void showRewardedVideo() = 0;

  virtual void onApplicationPause(bool paused) = 0;
};

} // namespace engine
