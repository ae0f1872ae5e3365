#include "services/ads_manager.h"

#include <array>
#include <string_view>

#include "services/analytics_manager.h"

engine::Ref<AdsManager> AdsManager::Instance;

namespace {
constexpr std::array<std::string_view, 3> kAdKinds{"rewardedvideo", "interstitial", "banner"};
} // namespace

// A copy registers its own handlers at its own start-up.
AdsManager::AdsManager(const AdsManager& o)
    : BehaviourOf(o), AdListener(o), appKey(o.appKey), Result(o.Result) {}

AdsManager::~AdsManager() {
  // Nothing of a gone wrapper may stay registered with the network.
  if (network_) network_->removeListener(*this);
}

void AdsManager::awake() {
  if (Instance) return; // a later wrapper leaves the registration alone
  Instance = self();
  rt().keepAcrossScenes(gameObject());
}

void AdsManager::start() {
  network_ = rt().services().ads.get();
  if (network_) {
    network_->init(appKey, kAdKinds);
    network_->addListener(*this);
  }
  Result = false;
  LoadBanner();
}

void AdsManager::LoadBanner() {
  if (!network_) return;
  network_->destroyBanner();
  network_->loadBanner();
  network_->hideBanner();
}

void AdsManager::ShowBanner() {
  if (network_) network_->displayBanner();
}

void AdsManager::HideBanner() {
  if (network_) network_->hideBanner();
}

void AdsManager::ShowInterstitial() {
  if (!network_) return;
  if (network_->isInterstitialReady())
    network_->showInterstitial();
  else
    network_->loadInterstitial();
}

bool AdsManager::IsAdReady() { return network_ && network_->isRewardedVideoAvailable(); }

void AdsManager::ShowRewardedVideo(std::function<void(bool)> callbAction) {
  callbackAds = std::move(callbAction);
  if (IsAdReady()) {
    network_->showRewardedVideo();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) analytics->VideoReward();
    return;
  }
  rt().log().line("AdsManager: no rewarded video is available");
  if (callbackAds) callbackAds(false);
}

void AdsManager::ShowRewardedVideos() {
  rt().log().line("AdsManager: ShowRewardedVideos");
  if (IsAdReady())
    network_->showRewardedVideo();
  else
    rt().log().line("AdsManager: no rewarded video is available");
}

void AdsManager::onRewardedVideoRewarded(std::string_view rewardName, int amount) {
  rt().log().line("AdsManager: RewardedVideoAdRewardedEvent ", amount, " ", rewardName);
  Result = true;
  if (callbackAds) callbackAds(true);
}

void AdsManager::onRewardedVideoClosed() {
  rt().log().line("AdsManager: RewardedVideoAdClosedEvent");
  if (!Result && callbackAds) callbackAds(false);
}

void AdsManager::onRewardedVideoShowFailed(const engine::AdError& error) {
  rt().log().line("AdsManager: RewardedVideoAdShowFailedEvent ", error.code, " ",
                  error.description);
  Result = false;
  if (callbackAds) callbackAds(false);
}
