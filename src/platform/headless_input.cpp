/*
 * Drives the game's input in a run without a window, one finger at a time. A press is offered to
 * the ad network first, and fingerDown_ and adFinger_ remember who took it, so the rest of that
 * press is routed the same way. Touches and keys go through the tracker, which poll() reads out
 * for the game. Clock jumps, scene loads and abandoned levels bypass the tracker, so they are told
 * to the observer directly. replay() carries recorded events out again without calling tell().
 */
#include "platform/headless_input.h"

#include "engine/wall_clock.h"
#include "platform/local_ad_network.h"
#include "platform/stepper.h"

namespace platform {

using Kind = engine::InputEvent::Kind;

void HeadlessInput::setObserver(engine::InputObserver* o) {
  observer_ = o;
  tracker_.setObserver(o);
}

void HeadlessInput::tell(const engine::InputEvent& e) const {
  if (observer_) observer_->seen(e);
}

// Screen y runs up while the ad network's runs down, hence the flip: on a 400 x 800 screen the
// point (100, 600) becomes (0.25, 0.25).
engine::Vec2 HeadlessInput::fraction(engine::Vec2 at) const {
  const engine::Screen& s = rt_.screen();
  return {at.x / static_cast<float>(s.width), 1 - at.y / static_cast<float>(s.height)};
}

// adFinger_ stays set: a press the ad network took still belongs to it until up().
void HeadlessInput::cancelAll() {
  if (fingerDown_) tracker_.cancel(kFinger);
  fingerDown_ = false;
}

void HeadlessInput::down(engine::Vec2 at) {
  if (fingerDown_ || adFinger_) return; // one finger
  const engine::Vec2 f = fraction(at);
  if (ads_ && ads_->press(f.x, f.y)) {
    adFinger_ = true;
    return;
  }
  fingerDown_ = true;
  tracker_.down(kFinger, at);
}

void HeadlessInput::move(engine::Vec2 at) {
  if (fingerDown_ && !gameCovered()) tracker_.move(kFinger, at);
}

void HeadlessInput::up(engine::Vec2 at) {
  // Cleared before the early return, because a press the ad network took never set fingerDown_.
  adFinger_ = false;
  if (!fingerDown_) return;
  fingerDown_ = false;
  // Under a full-screen view the game does not see the lift: its finger
  // was already taken away when the view opened.
  if (!gameCovered()) tracker_.up(kFinger, at);
}

void HeadlessInput::key(Kind key) {
  // The game's keys wait for no one while an ad covers it.
  if (gameCovered()) return;
  if (key == Kind::Space) tracker_.keySpace();
  if (key == Kind::Back) tracker_.keyBack();
}

const char* HeadlessInput::coveredAt(engine::Vec2 at) const {
  if (!ads_) return nullptr;
  if (ads_->fullScreen()) return "a full-screen ad";
  const engine::Vec2 f = fraction(at);
  if (ads_->view().bannerShown && ad_layout::kBanner.contains(f.x, f.y)) return "the ad banner";
  return nullptr;
}

bool HeadlessInput::gameCovered() const { return ads_ && ads_->fullScreen(); }

engine::Vec2 HeadlessInput::screenSize() const {
  return {static_cast<float>(rt_.screen().width), static_cast<float>(rt_.screen().height)};
}

void HeadlessInput::skipClock(double seconds) {
  rt_.services().wallClock->skip(seconds);
  engine::InputEvent e;
  e.kind = Kind::Clock;
  e.value = seconds;
  tell(e);
}

void HeadlessInput::loadScene(std::string_view name) {
  engine::InputEvent e;
  e.kind = Kind::Scene;
  e.scene = name;
  // Told before the load, so the observer hears of the scene ahead of anything the load itself
  // causes.
  tell(e);
  rt_.loadSceneNow(name);
}

void HeadlessInput::abandonLevel() {
  engine::InputEvent e;
  e.kind = Kind::Abandon;
  tell(e);
}

void HeadlessInput::replay(const engine::InputEvent& e) {
  switch (e.kind) {
  case Kind::AdPress:
    // The recorded point is passed on without fraction(), so it must already be in fractions of
    // the play area.
    if (ads_) ads_->press(e.at.x, e.at.y);
    break;
  case Kind::Background: steps_.setBackground(e.value != 0); break;
  case Kind::Clock: rt_.services().wallClock->skip(e.value); break;
  case Kind::Sync:
    // Only a stepped clock can be shifted; with another kind of clock the event does nothing.
    if (auto* clock = dynamic_cast<engine::SteppedWallClock*>(rt_.services().wallClock.get()))
      clock->shift(e.value);
    break;
  case Kind::Scene: rt_.loadSceneNow(e.scene); break;
  case Kind::Abandon: break;
  default: tracker_.apply(e); break;
  }
}

bool HeadlessInput::screenshot(const std::string&, std::string& error) {
  error = "a screenshot needs a window (this run is headless)";
  return false;
}

} // namespace platform
