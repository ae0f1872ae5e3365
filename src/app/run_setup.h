#pragma once
// What makes one run play as another: the seed, the ad network with its
// settings and its own seed, where the wall clock starts, the first id of
// the reminders, the screen. A recording's header holds it, and a replay
// builds its game from it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/local_ad_network.h"

namespace app {

struct RunSetup {
  bool headless = true;
  std::uint64_t seed = 1;
  // The local ad network with these settings; none: a network that offers
  // no video (headless runs without --ads).
  std::optional<platform::AdSettings> ads;
  std::uint64_t adsSeed = 1;
  std::string adsAppKey;
  double wallStart = 0; // seconds since the epoch
  // The zone the wall clock reads local time in (TZ's form: "Europe/Paris",
  // "UTC0"); empty: the machine's own (a recording made before it was kept).
  std::string timeZone;
  // Reminders kept in memory with ids from this one on; 0: in the data
  // folder's reminder file, as a window keeps them.
  int firstReminderId = 1;
  int width = 540, height = 960; // the screen (headless: the virtual one)
  // The player's display setting. The picture only: play is the same
  // either way, so a recording does not keep it.
  bool reduceMotion = false;
};

} // namespace app
