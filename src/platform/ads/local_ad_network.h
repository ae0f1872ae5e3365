#pragma once
// An ad network that runs on this machine in place of a vendor's SDK. It
// "loads" rewarded videos, interstitials and banners after short delays,
// filled or failed by chance as its settings say, shows them as full-screen
// views with their own close control (the banner as a strip at the bottom
// of the play area), and reports every event to its listeners in the order
// a real network does. Events wait in a queue until deliver() runs on the
// main loop, so handlers never run inside the network's own calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads.h"
#include "engine/input_event.h"
#include "engine/log.h"
#include "platform/ads/local_ad_events.h"

namespace platform {

struct AdSettings {
  double fill = 1.0;       // chance that a load brings an ad ("no fill" otherwise)
  double loadFail = 0.0;   // chance that a load fails with a network error
  double showFail = 0.0;   // chance that showing a loaded ad fails
  double videoSeconds = 5; // length of a rewarded video
  double loadDelay = 1.0;  // seconds a load takes
  double retryDelay = 10;  // seconds before the network loads a rewarded video again
  std::string rewardName = "Reward";
  int rewardAmount = 1;
};

// What the network puts on screen now, for the window to draw.
struct AdView {
  enum class Screen { None, RewardedVideo, Interstitial, BannerPage };
  Screen screen = Screen::None;
  double secondsLeft = 0;   // rewarded video: until it has been watched
  double progress = 0;      // rewarded video: 0 at the start, 1 at the end
  bool watched = false;     // rewarded video: seen to its end, the reward is due
  bool bannerShown = false; // the banner strip is on screen
};

// Where the network's controls sit, in fractions of the play area: x from
// its left edge, y from its top edge, both 0 to 1. A full-screen view
// covers the whole window; its controls stay inside the play area.
struct AdRect {
  float x, y, w, h;
  bool contains(float px, float py) const {
    return px >= x && px <= x + w && py >= y && py <= y + h;
  }
};
namespace ad_layout {
inline constexpr AdRect kClose{0.84f, 0.03f, 0.12f, 0.0675f};       // every full-screen view
inline constexpr AdRect kAction{0.2f, 0.78f, 0.6f, 0.08f};          // "learn more" / "visit"
inline constexpr AdRect kBanner{0.0f, 1.0f - 0.078f, 1.0f, 0.078f}; // 320 x 50 on a 360-wide screen
} // namespace ad_layout

// An application key as the network takes it: 8 hexadecimal characters.
bool isAppKey(std::string_view key);

class LocalAdNetwork final : public engine::AdNetwork {
public:
  // Seconds on the run's own time (which a replay repeats); tests pass
  // their own.
  using Clock = std::function<double()>;

  LocalAdNetwork(AdSettings settings, std::uint64_t seed, engine::Log& log, Clock clock);

  // --- engine::AdNetwork --------------------------------------------------
  void init(std::string_view appKey, std::span<const std::string_view> adKinds) override;
  void addListener(engine::AdListener& l) override;
  void removeListener(engine::AdListener& l) override;
  void destroyBanner() override;
  void loadBanner() override;
  void hideBanner() override;
  void displayBanner() override;
  bool isInterstitialReady() override;
  void loadInterstitial() override;
  void showInterstitial() override;
  bool isRewardedVideoAvailable() override;
  void showRewardedVideo() override;
  void onApplicationPause(bool paused) override;

  // --- The main loop ------------------------------------------------------
  // Reads the clock: loads finish and a video counts down; their events
  // join the queue. The window calls it alone while a full-screen view is
  // up and the game stands still.
  void advance();
  // Hands the queued events to the listeners, oldest first.
  void deliver();
  // Both, once per frame before the game's own frame.
  void update() {
    advance();
    deliver();
  }
  // Seconds until advance() or deliver() have something to do: 0 while
  // events wait or a video counts down on screen, infinity while no timer
  // is armed. A window may sleep that long when nothing else moves.
  double secondsToNext() const;

  // --- The screen ---------------------------------------------------------
  const AdView& view() const { return view_; }
  // A full-screen view is up: the game underneath gets no input.
  bool fullScreen() const { return view_.screen != AdView::Screen::None; }
  // A banner is loaded and asked to show: it holds its strip, also while a
  // full-screen view covers everything for a moment.
  bool bannerUp() const { return banner_ == Slot::Ready && bannerVisible_; }
  // A finger or mouse press at (x, y) in fractions of the play area. True
  // when the network took it: anywhere while a full-screen view is up, or
  // on the shown banner.
  bool press(float x, float y);
  // Hears every press the network takes (a recorder); null: none.
  void setObserver(engine::InputObserver* o) { observer_ = o; }

  const AdSettings& settings() const { return settings_; }

private:
  // Rewarded video: loads by itself after init, again after each show.
  enum class Video { Off, Waiting, Loading, Available, Showing };
  // Interstitial and banner: loaded only on request.
  enum class Slot { Empty, Loading, Ready };
  enum Alarm : std::size_t { kVideoLoad, kVideoEnd, kInterstitialLoad, kBannerLoad, kAlarms };
  struct Timer {
    double due = 0;
    bool armed = false;
    bool fired = false; // in the current advance(): a timer fires at most once per call
  };

  bool initialised(std::string_view call) const;
  // A show with nothing loaded, or over another ad, fails with `failed`.
  bool refuseShow(LocalAdEvent::Kind failed, bool loaded, const char* nothing);
  bool chance(double p);
  engine::AdError drawLoad(); // code 0: filled
  void arm(Alarm a, double due);
  void fire(Alarm a, double at);
  // An interstitial or banner load ends: ready, or failed as drawn.
  void finishLoad(Slot& slot, LocalAdEvent::Kind loaded, LocalAdEvent::Kind failed);
  void startVideoLoad(double at);
  void finishVideoLoad(double at);
  void finishVideo();
  void updateCountdown(double now);
  void pressVideo(float x, float y);
  void pressInterstitial(float x, float y);
  void pressBannerPage(float x, float y);
  void closeView();
  void refreshBanner();

  AdSettings settings_;
  engine::Log& log_;
  Clock clock_;
  std::mt19937_64 random_;
  AdView view_;
  LocalAdEvents events_;
  std::array<Timer, kAlarms> timers_{};
  bool initialised_ = false;
  Video video_ = Video::Off;
  double videoStart_ = 0;
  Slot interstitial_ = Slot::Empty;
  Slot banner_ = Slot::Empty;
  bool bannerVisible_ = false;
  engine::InputObserver* observer_ = nullptr;
};

} // namespace platform
