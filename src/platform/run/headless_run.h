#pragma once
// A run without a window: steps of a 60th of a second of simulated time
// until the driver says it is over. The ad network's views (when there is
// a network) cover the game as in a window; the ad viewer closes them when
// no recording does.
#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace platform {

class LocalAdNetwork;

struct HeadlessRun {
  engine::RunDriver* driver = nullptr;
  engine::StepRecorder* recorder = nullptr; // null: nothing recorded
  LocalAdNetwork* ads = nullptr;            // null: no ad network of its own
  bool viewAds = true;                      // false in a replay: its presses are recorded
};

inline constexpr float kHeadlessStep = 1.0f / 60.0f;

// Runs until the driver ends the run; its exit code.
int runHeadless(engine::Runtime& rt, const HeadlessRun& run);

} // namespace platform
