#pragma once
// The game's one contact with the advertising network: one wrapper for the
// whole run, kept across scenes. It keeps an interstitial and a banner
// loaded in the background, shows the banner, interstitials and rewarded
// videos when asked, and reports a rewarded video's outcome to the latest
// request's callback and through `Result`.
#include <functional>
#include <string>

#include "engine/ads.h"
#include "engine/runtime.h"

class AdsManager : public engine::BehaviourOf<AdsManager>, public engine::AdListener {
public:
  static engine::Ref<AdsManager> Instance;
  static constexpr float kFirstInterstitialLoad = 2, kInterstitialLoadPeriod = 15;
  static constexpr float kBannerRetryDelay = 20, kBannerShowAfterDismiss = 5;

  std::string appKey; // the network's application key, a build setting
  // Set while a rewarded video has paid out and the grant is not used.
  bool Result = false;
  std::function<void(bool)> callbackAds; // the latest request's callback

  AdsManager() = default;
  AdsManager(const AdsManager& o);
  ~AdsManager() override;

  void awake() override;
  void start() override;
  void onApplicationPause(bool paused) override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  bool IsAdReady();
  void ShowRewardedVideo(std::function<void(bool)> callbAction);
  void ShowRewardedVideos();
  // A rewarded video asked for by a screen that may run without the
  // wrapper (the daily bonus claim does not test for it): the wrapper's
  // answer, or without one a log line and false at once.
  static void RequestRewardedVideo(engine::Runtime& rt, std::function<void(bool)> callbAction);

  void LoadBanner();
  void LoadInterstitial();

  // Banner events.
  void onBannerLoaded() override;
  void onBannerLoadFailed(const engine::AdError& error) override;
  void onBannerClicked() override;
  void onBannerScreenPresented() override;
  void onBannerScreenDismissed() override;
  void onBannerLeftApplication() override;
  // Interstitial events.
  void onInterstitialReady() override;
  void onInterstitialLoadFailed(const engine::AdError& error) override;
  void onInterstitialShowSucceeded() override;
  void onInterstitialShowFailed(const engine::AdError& error) override;
  void onInterstitialClicked() override;
  void onInterstitialOpened() override;
  void onInterstitialClosed() override;
  void onInterstitialRewarded() override;
  // Rewarded video events.
  void onRewardedVideoAvailabilityChanged(bool available) override;
  void onRewardedVideoOpened() override;
  void onRewardedVideoRewarded(std::string_view rewardName, int amount) override;
  void onRewardedVideoClosed() override;
  void onRewardedVideoStarted() override;
  void onRewardedVideoEnded() override;
  void onRewardedVideoShowFailed(const engine::AdError& error) override;
  void onRewardedVideoClicked(std::string_view rewardName) override;

private:
  void logEvent(std::string_view event);
  void logError(std::string_view event, const engine::AdError& error);
  engine::AdNetwork* network_ = nullptr; // set at start-up; the runtime outlives us
};
