#include "platform/run/headless_input.h"

#include "platform/ads/local_ad_network.h"

namespace platform {

using Kind = engine::InputEvent::Kind;

void HeadlessInput::setObserver(engine::InputObserver* o) {
  RunPort::setObserver(o);
  tracker_.setObserver(o);
}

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

bool HeadlessInput::screenshot(const std::string&, std::string& error) {
  error = "a screenshot needs a window (this run is headless)";
  return false;
}

} // namespace platform
