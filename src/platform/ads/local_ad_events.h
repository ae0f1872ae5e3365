#pragma once
// The local ad network's outbox: events wait here until the main loop hands
// them to the listeners, so no handler runs inside a network call. Listeners
// may come and go from inside their own handlers.
#include <string_view>
#include <vector>

#include "engine/ads.h"
#include "engine/log.h"

namespace platform {

struct LocalAdEvent {
  enum class Kind {
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerScreenPresented,
    BannerScreenDismissed,
    BannerLeftApplication,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    InterstitialClicked,
    InterstitialOpened,
    InterstitialClosed,
    VideoAvailabilityChanged,
    VideoOpened,
    VideoRewarded,
    VideoClosed,
    VideoStarted,
    VideoEnded,
    VideoShowFailed,
    VideoClicked,
  };
  Kind kind;
  engine::AdError error{};   // the failures
  bool available = false;    // availability changed
  std::string_view reward{}; // paid out, clicked: must outlive the queue
  int amount = 0;            // paid out
};

class LocalAdEvents {
public:
  explicit LocalAdEvents(const engine::Log& log) : log_(log) {}

  // Adding twice has no effect.
  void add(engine::AdListener& l);
  // Takes effect at once, also in the middle of a delivery: the listener is
  // not called, nor touched, afterwards.
  void remove(engine::AdListener& l);

  // Queues an event and logs it.
  void push(LocalAdEvent e);
  void push(LocalAdEvent::Kind kind) { push(LocalAdEvent{kind}); }
  // Hands the events queued so far to the listeners registered at that
  // moment, oldest first. Events that handlers cause wait for the next call,
  // so a handler that always provokes another event cannot hang the loop.
  void deliver();
  bool pending() const { return !queue_.empty(); }

private:
  std::vector<engine::AdListener*> listeners_; // a removed one is null until a delivery ends
  std::vector<LocalAdEvent> queue_;
  std::vector<LocalAdEvent> batch_; // the events being delivered; keeps its capacity
  bool delivering_ = false;
  const engine::Log& log_;
};

} // namespace platform
