/*
 * Carries out what a driver or a recording asks of the runtime, and tells the observer of the
 * driver's clock jumps, scene loads and abandoned levels. Replayed finger and key events go to the
 * tracker, the rest to the ad network, the stepper, the clock or the runtime.
 */
#include "platform/run/run_port.h"

#include "engine/wall_clock.h"
#include "platform/ads/local_ad_network.h"
#include "platform/run/stepper.h"

namespace platform {

using Kind = engine::InputEvent::Kind;

void RunPort::tell(const engine::InputEvent& e) const {
  if (observer_) observer_->seen(e);
}

engine::Vec2 RunPort::fraction(engine::Vec2 at) const {
  const engine::Screen& s = rt_.screen();
  // Screen y grows upwards and the result downwards: on a 400 x 800 screen, (100, 600) becomes
  // (0.25, 0.25).
  return {at.x / static_cast<float>(s.width), 1 - at.y / static_cast<float>(s.height)};
}

const char* RunPort::coveredAt(engine::Vec2 at) const {
  if (!ads_) return nullptr;
  if (ads_->fullScreen()) return "a full-screen ad";
  const engine::Vec2 f = fraction(at);
  if (ads_->view().bannerShown && ad_layout::kBanner.contains(f.x, f.y)) return "the ad banner";
  return nullptr;
}

bool RunPort::gameCovered() const { return ads_ && ads_->fullScreen(); }

engine::Vec2 RunPort::screenSize() const {
  return {static_cast<float>(rt_.screen().width), static_cast<float>(rt_.screen().height)};
}

void RunPort::skipClock(double seconds) {
  rt_.services().wallClock->skip(seconds);
  engine::InputEvent e;
  e.kind = Kind::Clock;
  e.value = seconds;
  tell(e);
}

void RunPort::loadScene(std::string_view name) {
  // Heard first: the level lines read the level that is given up.
  engine::InputEvent e;
  e.kind = Kind::Scene;
  e.scene = name;
  tell(e);
  rt_.loadSceneNow(name);
}

void RunPort::abandonLevel() {
  engine::InputEvent e;
  e.kind = Kind::Abandon;
  tell(e);
}

// Clock and scene events act directly instead of through skipClock and loadScene, so replaying
// them does not tell the observer from here.
void RunPort::replay(const engine::InputEvent& e) {
  switch (e.kind) {
  case Kind::AdPress:
    if (ads_) ads_->press(e.at.x, e.at.y);
    break;
  case Kind::Background: steps_.setBackground(e.value != 0); break;
  case Kind::Clock: rt_.services().wallClock->skip(e.value); break;
  case Kind::Sync:
    // Only a stepped clock can be shifted; with another kind the event does nothing.
    if (auto* clock = dynamic_cast<engine::SteppedWallClock*>(rt_.services().wallClock.get()))
      clock->shift(e.value);
    break;
  case Kind::Scene: rt_.loadSceneNow(e.scene); break;
  case Kind::Abandon: break;
  default: tracker_.apply(e); break;
  }
}

} // namespace platform
