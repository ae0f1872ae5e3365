#pragma once
// One step of a run, headless or in a window: the game's frame, or, while
// the ad network shows a full-screen view, time passing alone with the
// game standing still under it. It also keeps the app's pause: the app
// counts as paused while it is in the background (a window hidden or out
// of focus) or an ad covers the game, and the game hears each change once.
#include <functional>

#include "engine/input_event.h"
#include "engine/runtime.h"

namespace platform {

class LocalAdNetwork;

class Stepper {
public:
  // `ads` may be null (no full-screen views ever).
  Stepper(engine::Runtime& rt, LocalAdNetwork* ads) : rt_(rt), ads_(ads) {}

  // Told when a full-screen ad opens (true) or closes: the window cancels
  // its fingers and silences the game; headless the finger is lifted.
  std::function<void(bool up)> onAdChange;

  // Runs one step of `dt` seconds; true when the game's frame ran. The
  // first frame after an ad counts none of the time the ad was up.
  bool step(float dt);
  // The app left the foreground (true) or came back.
  void setBackground(bool gone);
  bool adUp() const { return adUp_; }
  // Hears the app's comings and goings (a recorder).
  void setObserver(engine::InputObserver* o) { observer_ = o; }

private:
  void syncAds();
  void updatePaused();

  engine::Runtime& rt_;
  LocalAdNetwork* ads_;
  engine::InputObserver* observer_ = nullptr;
  bool adUp_ = false, resumed_ = false;
  bool background_ = false, paused_ = false;
};

} // namespace platform
