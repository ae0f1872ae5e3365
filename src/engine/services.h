#pragma once
// Platform services the game reaches through the runtime. The app wires a
// backend for each; headless runs get in-memory ones. The analytics
// channels, the notifier and the ad network may be absent (null): callers
// test first. The wall clock is always there.
#include <memory>

#include "engine/ads.h"
#include "engine/analytics.h"
#include "engine/app_info.h"
#include "engine/audio.h"
#include "engine/notifier.h"
#include "engine/wall_clock.h"

namespace engine {

struct Services {
  // Declared first, so that it outlives every service that reads it. The
  // runtime starts it on a fixed date; the app sets the run's own.
  std::unique_ptr<WallClock> wallClock;
  std::unique_ptr<AppInfo> appInfo = std::make_unique<FixedAppInfo>();
  std::unique_ptr<Notifier> notifier;
  std::unique_ptr<AdNetwork> ads;
  // The app's own analytics SDK and the engine's built-in analytics service.
  std::unique_ptr<Analytics> appAnalytics;
  std::unique_ptr<Analytics> engineAnalytics;
  // Never null: silent until a window with a sound device replaces it.
  std::unique_ptr<Audio> audio = std::make_unique<NullAudio>();
};

} // namespace engine
