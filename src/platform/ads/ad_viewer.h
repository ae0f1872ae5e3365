#pragma once
// Stands in for the person in front of the ad network's full-screen views
// when nobody is there (headless runs, the bot, scripts): a rewarded video
// is watched to its end and closed, an interstitial and the banner's page
// are closed after a moment. It taps the view's close control through the
// run's input, as a player would.
#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace platform {

class LocalAdNetwork;

class AdViewer {
public:
  static constexpr double kLookSeconds = 1.0; // at an interstitial or the banner's page
  static constexpr double kAfterVideoSeconds = 0.5;

  AdViewer(const engine::Runtime& rt, const LocalAdNetwork& ads) : rt_(rt), ads_(ads) {}
  // Before each step: the close control's tap when the time has come.
  void beforeStep(engine::InputPort& in);

private:
  const engine::Runtime& rt_;
  const LocalAdNetwork& ads_;
  double since_ = -1; // real time the view was first seen, or the video's end
  bool pressing_ = false;
};

} // namespace platform
