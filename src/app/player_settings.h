#pragma once
// The player's settings file, settings.toml in the configuration folder
// (older versions kept it in the data folder, where it is still read): what the
// local ad network does (the application key, fill and failure rates, the
// video's length) and how the game moves on screen. An absent file means
// the defaults; a value the game cannot use is reported and leaves its
// default.
//
//   [ads]
//   app_key = "85460dcd"   # 8 hexadecimal characters; default: the build's
//   fill = 0.8             # chance that a load brings an ad
//   fail = 0.1             # chance that a load fails, and that a show fails
//   load_fail = 0.1        # ... only loads
//   show_fail = 0.1        # ... only shows
//   video = 5              # seconds of a rewarded video
//   delay = 1              # seconds a load takes
//
//   [display]
//   reduce_motion = false  # true: no screen shake, confetti or drifting
//                          # backdrop (the picture still shows every hit)
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/ads/local_ad_network.h"
#include "platform/desktop/data_dir.h"

namespace app {

struct PlayerSettings {
  std::string adsAppKey; // the build's key unless the file gives one
  platform::AdSettings ads;
  bool reduceMotion = false;
};

// The build's application key, as configured.
std::string_view builtInAdsAppKey();

// The file a run reads: the configuration folder's, else the data folder's
// of older versions.
std::filesystem::path settingsFile(const platform::PlayerFolders& folders);
PlayerSettings loadPlayerSettings(const std::filesystem::path& file, std::ostream& warnings);

// Applies "--ads" text such as "fill=0.8,fail=0.1" (names as in the file).
// Empty when it took everything, else what it could not take.
std::string applyAdsOption(std::string_view spec, platform::AdSettings& ads);

} // namespace app
