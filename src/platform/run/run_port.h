#pragma once
// What the ports of a headless run and of a window run share: the ad
// network's views over the game, the wall clock's jumps, scenes loaded and
// levels given up by the driver, and a recording's events put in below the
// player's path. Each port adds its own way for the finger and the keys.
#include "engine/input.h"
#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace platform {

class LocalAdNetwork;
class Stepper;

class RunPort : public engine::InputPort {
public:
  // Hears the clock's jumps, the scenes loaded and the levels given up.
  void setObserver(engine::InputObserver* o) { observer_ = o; }

  const char* coveredAt(engine::Vec2 at) const override;
  bool gameCovered() const override;
  engine::Vec2 screenSize() const override;
  void skipClock(double seconds) override;
  void loadScene(std::string_view name) override;
  void abandonLevel() override;
  void replay(const engine::InputEvent& e) override;

protected:
  // `tracker` takes a replay's finger and key events.
  RunPort(engine::Runtime& rt, Stepper& steps, LocalAdNetwork* ads, engine::TouchTracker& tracker)
      : rt_(rt), steps_(steps), ads_(ads), tracker_(tracker) {}
  // A screen point in fractions of the ad network's frame from its top
  // left, as it takes presses (headless, the frame is the screen).
  virtual engine::Vec2 fraction(engine::Vec2 at) const;
  void tell(const engine::InputEvent& e) const;

  engine::Runtime& rt_;
  Stepper& steps_;
  LocalAdNetwork* ads_;
  engine::InputObserver* observer_ = nullptr;

private:
  engine::TouchTracker& tracker_;
};

} // namespace platform
