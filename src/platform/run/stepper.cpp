#include "platform/run/stepper.h"

#include <utility>

#include "platform/ads/local_ad_network.h"

namespace platform {

bool Stepper::step(float dt) {
  syncAds();
  if (adUp_) {
    // The game stands still; the network counts on (and may close).
    rt_.passTime(dt);
    ads_->advance();
    syncAds();
  }
  if (adUp_) return false;
  rt_.frame(std::exchange(resumed_, false) ? 0.0f : dt);
  // A view opened in the game's frame covers it from now on.
  syncAds();
  return true;
}

void Stepper::syncAds() {
  if (!ads_ || ads_->fullScreen() == adUp_) return;
  adUp_ = !adUp_;
  if (!adUp_) resumed_ = true;
  if (onAdChange) onAdChange(adUp_);
  updatePaused();
}

void Stepper::setBackground(bool gone) {
  if (gone == background_) return;
  background_ = gone;
  if (observer_) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Background;
    e.value = gone ? 1 : 0;
    observer_->seen(e);
  }
  updatePaused();
}

void Stepper::updatePaused() {
  const bool paused = background_ || adUp_;
  if (paused == paused_) return;
  paused_ = paused;
  rt_.setApplicationPaused(paused);
}

} // namespace platform
