#pragma once
// A run without a window: steps of a 60th of a second of simulated time
// until the driver says it is over. The ad network's views (when there is
// a network) cover the game as in a window; the ad viewer closes them when
// no recording does.
#include <csignal>

#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace platform {

class LocalAdNetwork;

struct HeadlessRun {
  engine::RunDriver* driver = nullptr;
  engine::StepRecorder* recorder = nullptr; // null: nothing recorded
  LocalAdNetwork* ads = nullptr;            // null: no ad network of its own
  bool viewAds = true;                      // false in a replay: its presses are recorded
  // Non-zero (a signal's number, set by its handler): the run ends after
  // the step in progress. Null: nothing stops it but its driver.
  const volatile std::sig_atomic_t* stop = nullptr;
};

inline constexpr float kHeadlessStep = 1.0f / 60.0f;

// Runs until the driver ends the run; its exit code (128 + the signal's
// number when `stop` ended it).
int runHeadless(engine::Runtime& rt, const HeadlessRun& run);

} // namespace platform
