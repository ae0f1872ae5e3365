#pragma once
// The game's one contact with the advertising network: one wrapper for the
// whole run, kept across scenes. It shows the banner, interstitials and
// rewarded videos when asked, and reports a rewarded video's outcome to
// the latest request's callback and through `Result`.
#include <functional>
#include <string>

#include "engine/ads.h"
#include "engine/runtime.h"

class AdsManager : public engine::BehaviourOf<AdsManager>, public engine::AdListener {
public:
  static engine::Ref<AdsManager> Instance;

  std::string appKey; // the network's application key, a build setting
  // Set while a rewarded video has paid out and the grant is not used.
  bool Result = false;
  std::function<void(bool)> callbackAds; // the latest request's callback

  AdsManager() = default;
  AdsManager(const AdsManager& o);
  ~AdsManager() override;

  void awake() override;
  void start() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  bool IsAdReady();
  void ShowRewardedVideo(std::function<void(bool)> callbAction);
  void ShowRewardedVideos();

  // Rewarded video events.
  void onRewardedVideoRewarded(std::string_view rewardName, int amount) override;
  void onRewardedVideoClosed() override;
  void onRewardedVideoShowFailed(const engine::AdError& error) override;

private:
  void LoadBanner();
  engine::AdNetwork* network_ = nullptr; // set at start-up; the runtime outlives us
};
