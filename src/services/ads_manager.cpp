/*
 * Stands between the game and the ad network: requests go out through the load and show methods,
 * and the outcomes come back later as listener events. start() connects to the network and sets
 * the first loads going; after that the timers and the event handlers keep asking for new ads. A
 * rewarded request also leaves its callback in callbackAds, where the event handlers find it. With
 * no ad service, banner and interstitial calls do nothing and a rewarded request is answered
 * false.
 */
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
  // Nothing of a gone wrapper may stay registered with the network: a
  // second wrapper (its screen entered again) hears events while it lives.
  if (network_) network_->removeListener(*this);
}

// The first wrapper to wake becomes the one the static request reaches, and it outlives scene
// changes.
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
  // The repeated call costs little: LoadInterstitial() does nothing while an ad is ready to show.
  invokeRepeating(&AdsManager::LoadInterstitial, kFirstInterstitialLoad, kInterstitialLoadPeriod);
  LoadBanner();
}

void AdsManager::onApplicationPause(bool paused) {
  if (network_) network_->onApplicationPause(paused);
}

// Replaces the banner and leaves the new one hidden, so it appears only after a ShowBanner() call.
void AdsManager::LoadBanner() {
  if (!network_) return;
  network_->destroyBanner();
  network_->loadBanner();
  network_->addListener(*this); // the banner's handlers: once, however often
  network_->hideBanner();
}

void AdsManager::LoadInterstitial() {
  if (network_ && !network_->isInterstitialReady()) network_->loadInterstitial();
}

void AdsManager::ShowBanner() {
  if (network_) network_->displayBanner();
}

void AdsManager::HideBanner() {
  if (network_) network_->hideBanner();
}

// When no ad is ready this call shows nothing and only asks for a load. The ready event does not
// show it either, so the ad waits for the next call.
void AdsManager::ShowInterstitial() {
  if (!network_) return;
  if (network_->isInterstitialReady())
    network_->showInterstitial();
  else
    network_->loadInterstitial();
}

// False before start() and wherever the runtime has no ad service, so after a true answer the
// callers can use network_ without a check of their own.
bool AdsManager::IsAdReady() { return network_ && network_->isRewardedVideoAvailable(); }

// The callback is stored before the video is shown, because the events that answer it read
// callbackAds. With no video available it is answered false before this method returns.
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

// Static, so that a caller need not check for a wrapper: without one the callback still gets its
// answer, false, at once. The runtime is passed in because there is then no instance to take the
// log from.
void AdsManager::RequestRewardedVideo(engine::Runtime& rt, std::function<void(bool)> callbAction) {
  if (AdsManager* ads = Instance.get()) {
    ads->ShowRewardedVideo(std::move(callbAction));
    return;
  }
  rt.log().line("AdsManager: no ad wrapper; the rewarded video is answered false");
  if (callbAction) callbAction(false);
}

void AdsManager::ShowRewardedVideos() {
  rt().log().line("AdsManager: ShowRewardedVideos");
  if (IsAdReady())
    network_->showRewardedVideo();
  else
    rt().log().line("AdsManager: no rewarded video is available");
}

// --- Events ------------------------------------------------------------------

void AdsManager::logEvent(std::string_view event) { rt().log().line("AdsManager: ", event); }

void AdsManager::logError(std::string_view event, const engine::AdError& error) {
  rt().log().line("AdsManager: ", event, " code: ", error.code,
                  ", description: ", error.description);
}

void AdsManager::onBannerLoaded() { logEvent("BannerAdLoadedEvent"); }

void AdsManager::onBannerLoadFailed(const engine::AdError& error) {
  logError("BannerAdLoadFailedEvent", error);
  // The delay spaces out the attempts; each further failure comes back here and schedules another.
  invoke(&AdsManager::LoadBanner, kBannerRetryDelay);
}

void AdsManager::onBannerClicked() {
  logEvent("BannerAdClickedEvent");
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) analytics->AdBannerClicked();
}

void AdsManager::onBannerScreenPresented() { logEvent("BannerAdScreenPresentedEvent"); }

void AdsManager::onBannerScreenDismissed() {
  logEvent("BannerAdScreenDismissedEvent");
  LoadBanner();
  // LoadBanner() ends by hiding the banner, so a separate, later call has to bring it back.
  invoke(&AdsManager::ShowBanner, kBannerShowAfterDismiss);
}

void AdsManager::onBannerLeftApplication() { logEvent("BannerAdLeftApplicationEvent"); }

void AdsManager::onInterstitialReady() { logEvent("InterstitialAdReadyEvent"); }

void AdsManager::onInterstitialLoadFailed(const engine::AdError& error) {
  logError("InterstitialAdLoadFailedEvent", error); // the repeating load tries again
}

void AdsManager::onInterstitialShowSucceeded() { logEvent("InterstitialAdShowSucceededEvent"); }

void AdsManager::onInterstitialShowFailed(const engine::AdError& error) {
  logError("InterstitialAdShowFailedEvent", error);
}

void AdsManager::onInterstitialClicked() {
  logEvent("InterstitialAdClickedEvent");
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) analytics->AdClicked();
}

void AdsManager::onInterstitialOpened() { logEvent("InterstitialAdOpenedEvent"); }

// Asks for the next ad at once, rather than leaving it to the next turn of the repeating load.
void AdsManager::onInterstitialClosed() {
  logEvent("InterstitialAdClosedEvent");
  LoadInterstitial();
}

void AdsManager::onInterstitialRewarded() { logEvent("InterstitialAdRewardedEvent"); }

// Nothing is stored here, since IsAdReady() asks the network afresh for each request.
void AdsManager::onRewardedVideoAvailabilityChanged(bool available) {
  rt().log().line("AdsManager: RewardedVideoAvailabilityChangedEvent, value = ",
                  available ? "true" : "false");
}

void AdsManager::onRewardedVideoOpened() { logEvent("RewardedVideoAdOpenedEvent"); }

void AdsManager::onRewardedVideoRewarded(std::string_view rewardName, int amount) {
  rt().log().line("AdsManager: RewardedVideoAdRewardedEvent, amount = ", amount,
                  " name = ", rewardName);
  Result = true;
  if (callbackAds) callbackAds(true);
}

void AdsManager::onRewardedVideoClosed() {
  logEvent("RewardedVideoAdClosedEvent");
  if (!Result && callbackAds) callbackAds(false);
}

void AdsManager::onRewardedVideoStarted() { logEvent("RewardedVideoAdStartedEvent"); }

void AdsManager::onRewardedVideoEnded() { logEvent("RewardedVideoAdEndedEvent"); }

// A video that passed the availability check can still fail to show, so the waiting callback gets
// its false from here.
void AdsManager::onRewardedVideoShowFailed(const engine::AdError& error) {
  logError("RewardedVideoAdShowFailedEvent", error);
  Result = false;
  if (callbackAds) callbackAds(false);
}

void AdsManager::onRewardedVideoClicked(std::string_view rewardName) {
  rt().log().line("AdsManager: RewardedVideoAdClickedEvent, name = ", rewardName);
}
