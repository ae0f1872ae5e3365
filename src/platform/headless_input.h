#pragma once
// A headless run's input: the input source the game reads its touches
// from, and the port its driver puts input in through. A press goes first
// to the ad network's own screens, as a window's mouse does (its banner, or
// anywhere while a full-screen view is up, and the rest of that press with
// it); what the network does not take reaches the game's touches.
#include "engine/input.h"
#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace platform {

class LocalAdNetwork;
class Stepper;

class HeadlessInput final : public engine::InputSource, public engine::InputPort {
public:
  // The finger's id, the same as a window's mouse: recordings read alike.
  static constexpr int kFinger = 0;

  HeadlessInput(engine::Runtime& rt, Stepper& steps, LocalAdNetwork* ads)
      : rt_(rt), steps_(steps), ads_(ads) {}

  void poll(engine::InputState& out) override { tracker_.snapshot(out); }
  // Hears every event that reaches the game (a recorder).
  void setObserver(engine::InputObserver* o);
  // A finger that is down is taken away (an ad opened over the game).
  void cancelAll();

  // --- engine::InputPort --------------------------------------------------
  void down(engine::Vec2 at) override;
  void move(engine::Vec2 at) override;
  void up(engine::Vec2 at) override;
  void key(engine::InputEvent::Kind key) override;
  const char* coveredAt(engine::Vec2 at) const override;
  bool gameCovered() const override;
  engine::Vec2 screenSize() const override;
  void skipClock(double seconds) override;
  void loadScene(std::string_view name) override;
  void abandonLevel() override;
  void replay(const engine::InputEvent& e) override;
  bool screenshot(const std::string& path, std::string& error) override;

private:
  // A screen point in fractions of the play area from its top left, as
  // the ad network takes presses.
  engine::Vec2 fraction(engine::Vec2 at) const;
  void tell(const engine::InputEvent& e) const;

  engine::Runtime& rt_;
  Stepper& steps_;
  LocalAdNetwork* ads_;
  engine::TouchTracker tracker_;
  engine::InputObserver* observer_ = nullptr;
  bool fingerDown_ = false; // on the game
  bool adFinger_ = false;   // the press went to the ad network
};

} // namespace platform
