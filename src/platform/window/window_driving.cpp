/*
 * Wraps each step of a window run in three hooks sharing the driver, recorder and clock taken at
 * construction. The order is before, which settles the clock and the step's time, then stepping,
 * which records that time, then after, which says whether to go on. A null driver or recorder just
 * drops its part.
 */
#include "platform/window/window_driving.h"

#include <cmath>

#include "engine/wall_clock.h"
#include "platform/ads/local_ad_network.h"
#include "platform/desktop/system_clock.h"
#include "platform/run/stepper.h"
#include "platform/window/desktop_app.h"

namespace platform {
namespace {

// Less than this apart, the run's clock and the system's agree.
constexpr double kClockTolerance = 0.25;

} // namespace

WindowDriving::WindowDriving(engine::Runtime& rt, const DesktopOptions& opt, RunPort& port,
                             engine::TouchTracker& touches, Stepper& steps)
    : port_(port), driver_(opt.driver), recorder_(opt.recorder), replay_(opt.replay),
      ahead_(opt.wallClockAhead),
      clock_(dynamic_cast<engine::SteppedWallClock*>(rt.services().wallClock.get())) {
  if (recorder_) {
    touches.setObserver(recorder_);
    steps.setObserver(recorder_);
    port.setObserver(recorder_);
    if (opt.ads) opt.ads->setObserver(recorder_);
  }
  if (opt.viewAds && opt.ads && !replay_) viewer_.emplace(rt, *opt.ads);
}

WindowDriving::~WindowDriving() = default;

void WindowDriving::keepClock() {
  // Null when the runtime's wall clock is no SteppedWallClock, since the constructor's cast then
  // fails.
  engine::SteppedWallClock* clock = clock_;
  if (!clock) return;
  const double behind = clock->behind(systemEpochSeconds() + ahead_);
  // A gap of exactly 0.25 stays; one of 0.3, either way, is closed whole by one shift.
  if (std::fabs(behind) <= kClockTolerance) return;
  // Heard by the recorder, so that its replay moves the clock alike.
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::Sync;
  e.value = behind;
  if (recorder_) recorder_->seen(e);
  clock->shift(behind);
}

float WindowDriving::before(float measured) {
  if (!replay_) keepClock();
  const float dt = driver_ ? driver_->beforeStep(port_, measured) : measured;
  if (viewer_) viewer_->beforeStep(port_);
  return dt;
}

void WindowDriving::stepping(float dt) {
  if (recorder_) recorder_->step(dt);
}

// Without a driver this stays true, so it never ends the run.
bool WindowDriving::after() { return !driver_ || driver_->afterStep(port_); }

int WindowDriving::exitCode(bool windowClosed) {
  return driver_ ? driver_->exitCode(windowClosed) : 0;
}

} // namespace platform
