#pragma once
// A headless run's input: the input source the game reads its touches
// from, and the port its driver puts input in through. A press goes first
// to the ad network's own screens, as a window's mouse does (its banner, or
// anywhere while a full-screen view is up, and the rest of that press with
// it); what the network does not take reaches the game's touches.
#include "engine/input.h"
#include "platform/run/run_port.h"

namespace platform {

class HeadlessInput final : public engine::InputSource, public RunPort {
public:
  // The finger's id, the same as a window's mouse: recordings read alike.
  static constexpr int kFinger = 0;

  HeadlessInput(engine::Runtime& rt, Stepper& steps, LocalAdNetwork* ads)
      : RunPort(rt, steps, ads, tracker_) {}

  void poll(engine::InputState& out) override { tracker_.snapshot(out); }
  // Hears every event that reaches the game (a recorder).
  void setObserver(engine::InputObserver* o);
  // A finger that is down is taken away (an ad opened over the game).
  void cancelAll();

  void down(engine::Vec2 at) override;
  void move(engine::Vec2 at) override;
  void up(engine::Vec2 at) override;
  void key(engine::InputEvent::Kind key) override;
  bool screenshot(const std::string& path, std::string& error) override;

private:
  engine::TouchTracker tracker_;
  bool fingerDown_ = false; // on the game
  bool adFinger_ = false;   // the press went to the ad network
};

} // namespace platform
