#pragma once
// What goes on around each step of a window run besides its player: the
// wall clock kept on the system's, and when given, the driver (a script,
// the bot, a replay) with the ad viewer standing in for the person at the
// window, and the recorder. The window's loop calls it at three points of
// every step; a player's run without a driver does little more there than
// read the system clock.
#include <optional>

#include "engine/run_driver.h"
#include "engine/runtime.h"
#include "engine/wall_clock.h"
#include "platform/ads/ad_viewer.h"
#include "platform/run/run_port.h"

namespace platform {

struct DesktopOptions;
class Stepper;

class WindowDriving {
public:
  // `port` is the window's (or the page's) way in for the driver,
  // `touches` what its fingers go into.
  WindowDriving(engine::Runtime& rt, const DesktopOptions& opt, RunPort& port,
                engine::TouchTracker& touches, Stepper& steps);
  ~WindowDriving();

  // Before a step, once the window's own events are in: the clock put back
  // on the system's when it drifted (not in a replay, whose recording holds
  // those moves), the driver's input for the step (into the window's queue,
  // which the window reads next) and the ad viewer's taps. The step's time.
  float before(float measured);
  // Right before the step runs, every event of it in: the recorder's step.
  void stepping(float dt);
  // After the step; false once the driver ends the run.
  bool after();
  int exitCode(bool windowClosed);
  // The player's own input and the window's comings and goings reach the
  // game (false in a replay: its recording has them).
  bool playerInput() const { return !replay_; }

private:
  void keepClock();

  RunPort& port_;
  engine::RunDriver* driver_;
  engine::StepRecorder* recorder_;
  bool replay_;
  double ahead_;                    // how far the run's wall clock is ahead of the system's
  engine::SteppedWallClock* clock_; // the run's, when it follows its steps
  std::optional<AdViewer> viewer_;
};

} // namespace platform
