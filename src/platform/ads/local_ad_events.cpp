/*
 * Turns queued ad events into log lines and listener calls. push() logs an event at once and
 * stores it; deliver() later swaps the queue into a batch and walks the listeners for each event
 * in it. Both steps switch on the event's kind, which decides the payload fields that are read.
 * The delivering_ flag ties deliver() to remove(): while it is set, a removal blanks a slot
 * instead of shifting the list, and a nested deliver() does nothing. A new kind needs an entry in
 * nameOf() and call(), and in logEvent() if it carries data.
 */
#include "platform/ads/local_ad_events.h"

#include <algorithm>

namespace platform {
namespace {

using Kind = LocalAdEvent::Kind;

// The views point at string literals, so they stay valid for the whole run.
std::string_view nameOf(Kind kind) {
  switch (kind) {
  case Kind::BannerLoaded: return "banner loaded";
  case Kind::BannerLoadFailed: return "banner failed to load";
  case Kind::BannerClicked: return "banner clicked";
  case Kind::BannerScreenPresented: return "banner screen presented";
  case Kind::BannerScreenDismissed: return "banner screen dismissed";
  case Kind::BannerLeftApplication: return "banner left the application";
  case Kind::InterstitialReady: return "interstitial ready";
  case Kind::InterstitialLoadFailed: return "interstitial failed to load";
  case Kind::InterstitialShowSucceeded: return "interstitial show succeeded";
  case Kind::InterstitialShowFailed: return "interstitial failed to show";
  case Kind::InterstitialClicked: return "interstitial clicked";
  case Kind::InterstitialOpened: return "interstitial opened";
  case Kind::InterstitialClosed: return "interstitial closed";
  case Kind::VideoAvailabilityChanged: return "rewarded video availability changed";
  case Kind::VideoOpened: return "rewarded video opened";
  case Kind::VideoRewarded: return "rewarded video rewarded";
  case Kind::VideoClosed: return "rewarded video closed";
  case Kind::VideoStarted: return "rewarded video started";
  case Kind::VideoEnded: return "rewarded video ended";
  case Kind::VideoShowFailed: return "rewarded video failed to show";
  case Kind::VideoClicked: return "rewarded video clicked";
  }
  return "unknown event";
}

void logEvent(const engine::Log& log, const LocalAdEvent& e) {
  const std::string_view name = nameOf(e.kind);
  switch (e.kind) {
  case Kind::BannerLoadFailed:
  case Kind::InterstitialLoadFailed:
  case Kind::InterstitialShowFailed:
  case Kind::VideoShowFailed:
    log.line("LocalAds: ", name, ": ", e.error.code, " ", e.error.description);
    break;
  case Kind::VideoAvailabilityChanged:
    log.line("LocalAds: ", name, ": ", e.available ? "true" : "false");
    break;
  case Kind::VideoRewarded: log.line("LocalAds: ", name, ": ", e.amount, " ", e.reward); break;
  case Kind::VideoClicked: log.line("LocalAds: ", name, ": ", e.reward); break;
  default: log.line("LocalAds: ", name); break;
  }
}

// One callback per event. There is no default, so a kind without a case would reach no listener
// although its log line had appeared.
void call(engine::AdListener& l, const LocalAdEvent& e) {
  switch (e.kind) {
  case Kind::BannerLoaded: l.onBannerLoaded(); break;
  case Kind::BannerLoadFailed: l.onBannerLoadFailed(e.error); break;
  case Kind::BannerClicked: l.onBannerClicked(); break;
  case Kind::BannerScreenPresented: l.onBannerScreenPresented(); break;
  case Kind::BannerScreenDismissed: l.onBannerScreenDismissed(); break;
  case Kind::BannerLeftApplication: l.onBannerLeftApplication(); break;
  case Kind::InterstitialReady: l.onInterstitialReady(); break;
  case Kind::InterstitialLoadFailed: l.onInterstitialLoadFailed(e.error); break;
  case Kind::InterstitialShowSucceeded: l.onInterstitialShowSucceeded(); break;
  case Kind::InterstitialShowFailed: l.onInterstitialShowFailed(e.error); break;
  case Kind::InterstitialClicked: l.onInterstitialClicked(); break;
  case Kind::InterstitialOpened: l.onInterstitialOpened(); break;
  case Kind::InterstitialClosed: l.onInterstitialClosed(); break;
  case Kind::VideoAvailabilityChanged: l.onRewardedVideoAvailabilityChanged(e.available); break;
  case Kind::VideoOpened: l.onRewardedVideoOpened(); break;
  case Kind::VideoRewarded: l.onRewardedVideoRewarded(e.reward, e.amount); break;
  case Kind::VideoClosed: l.onRewardedVideoClosed(); break;
  case Kind::VideoStarted: l.onRewardedVideoStarted(); break;
  case Kind::VideoEnded: l.onRewardedVideoEnded(); break;
  case Kind::VideoShowFailed: l.onRewardedVideoShowFailed(e.error); break;
  case Kind::VideoClicked: l.onRewardedVideoClicked(e.reward); break;
  }
}

} // namespace

void LocalAdEvents::add(engine::AdListener& l) {
  // Duplicates are judged by address. A listener removed and added again during a delivery finds
  // its old slot null, so it gets a new one at the end.
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end())
    listeners_.push_back(&l);
}

void LocalAdEvents::remove(engine::AdListener& l) {
  auto it = std::find(listeners_.begin(), listeners_.end(), &l);
  if (it == listeners_.end()) return;
  // Mid-delivery the slots must keep their places; the gap closes afterwards.
  if (delivering_)
    *it = nullptr;
  else
    listeners_.erase(it);
}

void LocalAdEvents::push(LocalAdEvent e) {
  // Logged first because the move below may empty the event. The log therefore shows when an event
  // arose, not when it was delivered.
  logEvent(log_, e);
  queue_.push_back(std::move(e));
}

void LocalAdEvents::deliver() {
  if (queue_.empty() || delivering_) return;
  delivering_ = true;
  // After the swap queue_ is empty, as the previous call cleared batch_, and pushes from handlers
  // go there without disturbing the loop over batch_.
  batch_.swap(queue_);
  for (const LocalAdEvent& e : batch_) {
    // Those added by a handler hear from the next event on.
    const std::size_t count = listeners_.size();
    // An index survives the reallocation that a handler's add() may cause; an iterator would not.
    // If the first of two listeners removes the second and adds a third, count stays 2, slot 1 is
    // null and skipped, and slot 2 waits for the next event.
    for (std::size_t i = 0; i < count; ++i)
      if (engine::AdListener* l = listeners_[i]) call(*l, e);
  }
  batch_.clear();
  // Only now may slots move, as no loop holds an index into the list any more.
  std::erase(listeners_, nullptr);
  delivering_ = false;
}

} // namespace platform
