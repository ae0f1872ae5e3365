/*
 * Moves ads through loading, showing and closing as small state machines driven by timers and
 * presses. A load request arms a timer; advance() later fires it once due, and fire() draws the
 * outcome, changes the state and queues the events. press() routes a touch to the view that is up,
 * or opens the banner's page. Load and show outcomes come from one random generator, so they
 * depend on the seed and on the order of calls. Ad requests made before init() are logged and
 * ignored.
 */
#include "platform/ads/local_ad_network.h"

#include <algorithm>
#include <limits>
#include <string>

namespace platform {
namespace {

using Kind = LocalAdEvent::Kind;
using Screen = AdView::Screen;

// The error codes of the vendor SDK this network stands in for.
constexpr int kNoFill = 509;       // a load found no ad; also: nothing loaded to show
constexpr int kShowError = 510;    // a loaded ad failed to show
constexpr int kAdShowing = 512;    // another full-screen ad is up
constexpr int kNetworkError = 520; // a load failed

std::string joined(std::span<const std::string_view> kinds) {
  std::string s;
  for (std::string_view k : kinds) {
    if (!s.empty()) s += ", ";
    s += k;
  }
  return s.empty() ? "none" : s;
}

LocalAdEvent failure(Kind kind, int code, const char* description) {
  return LocalAdEvent{kind, engine::AdError{code, description}};
}

} // namespace

// The length test comes first, so an empty key fails although all_of holds for an empty range.
// "12ab34CD" passes.
bool isAppKey(std::string_view key) {
  return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

LocalAdNetwork::LocalAdNetwork(AdSettings settings, std::uint64_t seed, engine::Log& log,
                               Clock clock)
    : settings_(std::move(settings)), log_(log), clock_(std::move(clock)), random_(seed),
      events_(log) {}

// --- Set-up -----------------------------------------------------------------

void LocalAdNetwork::init(std::string_view appKey, std::span<const std::string_view> adKinds) {
  log_.line("LocalAds: ", initialised_ ? "init again" : "init", " with app key \"", appKey,
            "\", ad kinds ", joined(adKinds));
  if (!isAppKey(appKey))
    log_.line("LocalAds: warning: app key \"", appKey, "\" is not 8 hexadecimal characters");
  initialised_ = true;
  // A second wrapper initialises again: whatever runs already keeps running.
  const bool video = std::find(adKinds.begin(), adKinds.end(), "rewardedvideo") != adKinds.end();
  // Only Off starts the cycle, so a repeated init cannot push back a load or a retry that is under
  // way.
  if (video && video_ == Video::Off) startVideoLoad(clock_());
}

void LocalAdNetwork::addListener(engine::AdListener& l) { events_.add(l); }
void LocalAdNetwork::removeListener(engine::AdListener& l) { events_.remove(l); }

void LocalAdNetwork::onApplicationPause(bool paused) {
  // Logged only: the network's own full-screen view keeps counting while
  // the window pauses the app underneath it.
  log_.line("LocalAds: application ", paused ? "paused" : "resumed");
}

bool LocalAdNetwork::initialised(std::string_view call) const {
  if (!initialised_) log_.line("LocalAds: ", call, " ignored: not initialised");
  return initialised_;
}

// --- Chance and time ----------------------------------------------------------

bool LocalAdNetwork::chance(double p) {
  // 53 random bits as a fraction in [0, 1): the same on every standard library.
  const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
  // unit never reaches 1, so p = 1 succeeds each time and p = 0 never does.
  return unit < p;
}

engine::AdError LocalAdNetwork::drawLoad() {
  // Both draws always happen, so a seed replays whatever the outcome.
  const bool broken = chance(settings_.loadFail);
  const bool filled = chance(settings_.fill);
  if (broken) return {kNetworkError, "Network error"};
  if (!filled) return {kNoFill, "No fill"};
  return {};
}

// Replaces whatever due time the timer had. fired is left alone, so a timer armed again while it
// fires waits for the next advance().
void LocalAdNetwork::arm(Alarm a, double due) {
  timers_[a].due = due;
  timers_[a].armed = true;
}

void LocalAdNetwork::advance() {
  const double now = clock_();
  // Earliest first, each timer once: a chain of zero delays waits for the
  // next call instead of spinning here.
  for (;;) {
    Timer* next = nullptr;
    for (Timer& t : timers_)
      if (t.armed && !t.fired && t.due <= now && (!next || t.due < next->due)) next = &t;
    if (!next) break;
    // Cleared before fire(), which may arm the same timer again; clearing it afterwards would
    // cancel a retry.
    next->armed = false;
    next->fired = true;
    // Passing due instead of now keeps late frames from adding up: a load due at 1.0 but noticed
    // at 1.4 retries at 11.0 with a 10 s delay. The pointer difference is the timer's Alarm value.
    fire(static_cast<Alarm>(next - timers_.data()), next->due);
  }
  for (Timer& t : timers_) t.fired = false;
  // Runs after the timers, so a video that has just ended is already marked watched and keeps its
  // final values.
  updateCountdown(now);
}

void LocalAdNetwork::deliver() { events_.deliver(); }

double LocalAdNetwork::secondsToNext() const {
  if (events_.pending()) return 0;
  if (view_.screen == Screen::RewardedVideo && !view_.watched) return 0;
  double next = std::numeric_limits<double>::infinity();
  const double now = clock_();
  for (const Timer& t : timers_)
    if (t.armed) next = std::min(next, t.due - now);
  return std::max(next, 0.0);
}

void LocalAdNetwork::fire(Alarm a, double at) {
  switch (a) {
  case kVideoLoad:
    // One alarm serves two waits: in Waiting the retry pause is over and a load begins, otherwise
    // the load itself ends.
    if (video_ == Video::Waiting)
      startVideoLoad(at);
    else
      finishVideoLoad(at);
    break;
  case kVideoEnd: finishVideo(); break;
  case kInterstitialLoad:
    finishLoad(interstitial_, Kind::InterstitialReady, Kind::InterstitialLoadFailed);
    break;
  case kBannerLoad:
    finishLoad(banner_, Kind::BannerLoaded, Kind::BannerLoadFailed);
    refreshBanner();
    break;
  case kAlarms: break;
  }
}

void LocalAdNetwork::finishLoad(Slot& slot, LocalAdEvent::Kind loaded, LocalAdEvent::Kind failed) {
  engine::AdError error = drawLoad();
  slot = error.code ? Slot::Empty : Slot::Ready;
  if (error.code)
    events_.push({failed, std::move(error)});
  else
    events_.push(loaded);
}

// --- Rewarded video -----------------------------------------------------------

void LocalAdNetwork::startVideoLoad(double at) {
  log_.line("LocalAds: loading a rewarded video");
  video_ = Video::Loading;
  arm(kVideoLoad, at + settings_.loadDelay);
}

void LocalAdNetwork::finishVideoLoad(double at) {
  const engine::AdError error = drawLoad();
  if (!error.code) {
    video_ = Video::Available;
    events_.push({.kind = Kind::VideoAvailabilityChanged, .available = true});
    return;
  }
  // Availability stays false, so the listeners hear nothing of it.
  log_.line("LocalAds: rewarded video load failed: ", error.code, " ", error.description,
            "; next try in ", settings_.retryDelay, " s");
  // Waiting makes the next alarm start a load rather than finish one. With the default delays, a
  // load begun at 0 fails at 1, starts again at 11 and ends at 12.
  video_ = Video::Waiting;
  arm(kVideoLoad, at + settings_.retryDelay);
}

bool LocalAdNetwork::isRewardedVideoAvailable() {
  return initialised("isRewardedVideoAvailable") && video_ == Video::Available;
}

// Queues at most one failure and returns true when the show must stop. Nothing loaded is tested
// first, so that is what gets reported even if another ad is up.
bool LocalAdNetwork::refuseShow(LocalAdEvent::Kind failed, bool loaded, const char* nothing) {
  if (!loaded)
    events_.push(failure(failed, kNoFill, nothing));
  else if (fullScreen())
    events_.push(failure(failed, kAdShowing, "Another ad is showing"));
  return !loaded || fullScreen();
}

void LocalAdNetwork::showRewardedVideo() {
  if (!initialised("showRewardedVideo")) return;
  if (refuseShow(Kind::VideoShowFailed, video_ == Video::Available, "No video to show")) return;
  const double now = clock_();
  // Queued before the outcome is drawn, so listeners hear of the lost availability whether the
  // show works or fails.
  events_.push({.kind = Kind::VideoAvailabilityChanged, .available = false});
  if (chance(settings_.showFail)) {
    // The failed video is used up, as with a vendor's: the next one loads.
    events_.push(failure(Kind::VideoShowFailed, kShowError, "Video failed to show"));
    startVideoLoad(now);
    return;
  }
  video_ = Video::Showing;
  videoStart_ = now;
  view_ = AdView{.screen = Screen::RewardedVideo, .secondsLeft = settings_.videoSeconds};
  arm(kVideoEnd, now + settings_.videoSeconds);
  events_.push(Kind::VideoOpened);
  events_.push(Kind::VideoStarted);
}

void LocalAdNetwork::updateCountdown(double now) {
  if (view_.screen != Screen::RewardedVideo || view_.watched) return;
  const double length = settings_.videoSeconds;
  const double elapsed = std::max(0.0, now - videoStart_);
  view_.secondsLeft = std::max(0.0, length - elapsed);
  // Two seconds into a 5 s video, 3 are left and progress is 0.4. A length of 0 counts as
  // complete, which avoids dividing by it.
  view_.progress = length > 0 ? std::min(1.0, elapsed / length) : 1.0;
}

// The view stays up and video_ stays Showing until the close control is pressed; only that starts
// the next load.
void LocalAdNetwork::finishVideo() {
  view_.watched = true;
  view_.secondsLeft = 0;
  view_.progress = 1;
  events_.push(Kind::VideoEnded);
  // The event holds only a view of the name, which stays valid because settings_ outlives events_.
  events_.push({.kind = Kind::VideoRewarded,
                .reward = settings_.rewardName,
                .amount = settings_.rewardAmount});
}

void LocalAdNetwork::pressVideo(float x, float y) {
  if (ad_layout::kClose.contains(x, y)) {
    // Closed before its end: no Ended, no reward.
    timers_[kVideoEnd].armed = false;
    closeView();
    events_.push(Kind::VideoClosed);
    // The next load counts from the moment of closing. Availability was already reported false at
    // the show, so nothing more is queued for it.
    startVideoLoad(clock_());
  } else if (ad_layout::kAction.contains(x, y)) {
    events_.push({.kind = Kind::VideoClicked, .reward = settings_.rewardName});
  }
}

// --- Interstitial -------------------------------------------------------------

bool LocalAdNetwork::isInterstitialReady() {
  return initialised("isInterstitialReady") && interstitial_ == Slot::Ready;
}

void LocalAdNetwork::loadInterstitial() {
  // Only an empty slot loads: a repeated request neither restarts the delay nor replaces a ready
  // ad.
  if (!initialised("loadInterstitial") || interstitial_ != Slot::Empty) return;
  log_.line("LocalAds: loading an interstitial");
  interstitial_ = Slot::Loading;
  arm(kInterstitialLoad, clock_() + settings_.loadDelay);
}

void LocalAdNetwork::showInterstitial() {
  if (!initialised("showInterstitial")) return;
  if (refuseShow(Kind::InterstitialShowFailed, interstitial_ == Slot::Ready,
                 "No interstitial is loaded"))
    return;
  interstitial_ = Slot::Empty; // used up, shown or not
  if (chance(settings_.showFail)) {
    events_.push(failure(Kind::InterstitialShowFailed, kShowError, "Interstitial failed to show"));
    return;
  }
  // Unlike a video, nothing reloads by itself; the slot stays Empty until loadInterstitial().
  view_ = AdView{.screen = Screen::Interstitial};
  events_.push(Kind::InterstitialOpened);
  events_.push(Kind::InterstitialShowSucceeded);
}

void LocalAdNetwork::pressInterstitial(float x, float y) {
  if (ad_layout::kClose.contains(x, y)) {
    closeView();
    events_.push(Kind::InterstitialClosed);
  } else if (ad_layout::kAction.contains(x, y)) {
    events_.push(Kind::InterstitialClicked);
  }
}

// --- Banner -------------------------------------------------------------------

void LocalAdNetwork::destroyBanner() {
  if (!initialised("destroyBanner")) return;
  if (banner_ != Slot::Empty) log_.line("LocalAds: banner destroyed");
  // A load in flight is dropped with it and never reports.
  timers_[kBannerLoad].armed = false;
  // bannerVisible_ is kept, so a banner loaded later can show without another displayBanner().
  banner_ = Slot::Empty;
  refreshBanner();
}

void LocalAdNetwork::loadBanner() {
  if (!initialised("loadBanner")) return;
  log_.line("LocalAds: loading a banner");
  // Loading takes down a strip already on screen until the new load ends, and a call during a load
  // restarts its delay.
  banner_ = Slot::Loading;
  arm(kBannerLoad, clock_() + settings_.loadDelay);
  refreshBanner();
}

void LocalAdNetwork::hideBanner() {
  if (!initialised("hideBanner")) return;
  if (bannerVisible_) log_.line("LocalAds: banner hidden");
  bannerVisible_ = false;
  refreshBanner();
}

void LocalAdNetwork::displayBanner() {
  if (!initialised("displayBanner")) return;
  if (!bannerVisible_) log_.line("LocalAds: banner displayed");
  // Works before a load too: the wish is kept, and the strip appears once the slot is Ready and no
  // full-screen view is up.
  bannerVisible_ = true;
  refreshBanner();
}

void LocalAdNetwork::pressBannerPage(float x, float y) {
  if (ad_layout::kAction.contains(x, y)) {
    log_.line("LocalAds: the advertiser's page would open now (nothing is opened)");
    events_.push(Kind::BannerLeftApplication);
  } else if (!ad_layout::kClose.contains(x, y)) {
    return;
  }
  closeView();
  events_.push(Kind::BannerScreenDismissed);
}

void LocalAdNetwork::refreshBanner() {
  view_.bannerShown = banner_ == Slot::Ready && bannerVisible_ && !fullScreen();
}

// --- The screen ---------------------------------------------------------------

void LocalAdNetwork::closeView() {
  // The reset comes first because refreshBanner() reads the screen, which must be None for the
  // strip to return.
  view_ = AdView{};
  refreshBanner();
}

bool LocalAdNetwork::press(float x, float y) {
  const bool taken = fullScreen() || (view_.bannerShown && ad_layout::kBanner.contains(x, y));
  if (taken && observer_) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::AdPress;
    e.at = {x, y};
    observer_->seen(e);
  }
  switch (view_.screen) {
  case Screen::RewardedVideo: pressVideo(x, y); return true;
  case Screen::Interstitial: pressInterstitial(x, y); return true;
  case Screen::BannerPage: pressBannerPage(x, y); return true;
  case Screen::None: break;
  }
  if (!taken) return false;
  // No full-screen view was up, so a taken press must have hit the strip.
  events_.push(Kind::BannerClicked);
  events_.push(Kind::BannerScreenPresented);
  view_ = AdView{.screen = Screen::BannerPage};
  refreshBanner();
  return true;
}

} // namespace platform
