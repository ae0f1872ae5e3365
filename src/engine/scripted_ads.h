#pragma once
// An ad network driven by its caller: nothing happens by itself. Tests and
// headless runs say when a video is available and deliver each event.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads.h"

namespace engine {

class ScriptedAdNetwork final : public AdNetwork {
public:
  void init(std::string_view key, std::span<const std::string_view> kinds) override {
    ++inits;
    appKey = key;
    adKinds.assign(kinds.begin(), kinds.end());
  }
  void addListener(AdListener& l) override {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end())
      listeners_.push_back(&l);
  }
  void removeListener(AdListener& l) override { std::erase(listeners_, &l); }

  void destroyBanner() override { bannerLoaded = bannerShown = false; }
  void loadBanner() override {
    bannerLoaded = true;
    ++bannerLoads;
  }
  void hideBanner() override { bannerShown = false; }
  void displayBanner() override { bannerShown = bannerLoaded; }

  bool isInterstitialReady() override { return interstitialReady; }
  void loadInterstitial() override { ++interstitialLoads; }
  void showInterstitial() override { ++interstitialsShown; }

  bool isRewardedVideoAvailable() override { return rewardedAvailable; }
  void showRewardedVideo() override { ++videosShown; }

  void onApplicationPause(bool p) override { paused = p; }

  // Delivers an event to every listener, as the network would.
  template <class Event> void deliver(Event&& e) {
    const std::vector<AdListener*> now = listeners_; // a handler may unregister
    for (AdListener* l : now) e(*l);
  }
  // The common endings of a shown rewarded video.
  void payOut() {
    deliver([](AdListener& l) { l.onRewardedVideoRewarded("Continue", 1); });
  }
  void close() {
    deliver([](AdListener& l) { l.onRewardedVideoClosed(); });
  }
  void failToShow() {
    deliver([](AdListener& l) { l.onRewardedVideoShowFailed({1, "scripted failure"}); });
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  bool rewardedAvailable = true;
  bool interstitialReady = false;
  bool bannerLoaded = false, bannerShown = false;
  bool paused = false;
  int inits = 0, bannerLoads = 0, interstitialLoads = 0, interstitialsShown = 0, videosShown = 0;
  std::string appKey;
  std::vector<std::string> adKinds;

private:
  std::vector<AdListener*> listeners_;
};

} // namespace engine
