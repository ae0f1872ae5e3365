/*
 * Plays the game with no window. Each turn lets the driver put input in, then the ad viewer, tells
 * the recorder the step's length and advances the game through the Stepper, until a signal arrives
 * or the driver's afterStep refuses another.
 */
#include "platform/run/headless_run.h"

#include <memory>
#include <optional>

#include "platform/ads/ad_viewer.h"
#include "platform/ads/local_ad_network.h"
#include "platform/run/headless_input.h"
#include "platform/run/stepper.h"

namespace platform {

int runHeadless(engine::Runtime& rt, const HeadlessRun& run) {
  Stepper steps(rt, run.ads);
  auto owned = std::make_unique<HeadlessInput>(rt, steps, run.ads);
  // The runtime takes ownership just below; this reference serves the loop until the source is
  // replaced at the end.
  HeadlessInput& input = *owned;
  rt.setInputSource(std::move(owned));
  steps.onAdChange = [&input](bool up) {
    if (up) input.cancelAll();
  };
  if (run.recorder) {
    input.setObserver(run.recorder);
    steps.setObserver(run.recorder);
    if (run.ads) run.ads->setObserver(run.recorder);
  }
  std::optional<AdViewer> viewer;
  if (run.ads && run.viewAds) viewer.emplace(rt, *run.ads);

  int stopped = 0;
  for (;;) {
    if (run.stop && (stopped = *run.stop) != 0) break;
    const float dt = run.driver->beforeStep(input, kHeadlessStep);
    if (viewer) viewer->beforeStep(input);
    if (run.recorder) run.recorder->step(dt);
    steps.step(dt);
    if (!run.driver->afterStep(input)) break;
  }
  if (run.ads) run.ads->setObserver(nullptr);
  // The input source is the run's: the runtime goes on without it.
  rt.setInputSource(std::make_unique<engine::ScriptedInput>());
  // A signal outranks the driver's own code: SIGINT, number 2, returns 130.
  return stopped != 0 ? 128 + stopped : run.driver->exitCode(false);
}

} // namespace platform
