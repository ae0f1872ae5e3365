/*
 * Builds the settings from the defaults and lays the file's values over them; the text of the ads
 * option is applied by a separate call. Both ways share one table that ties a name to its limits
 * and to a getter and setter on AdSettings, so a name means the same in either place. The file's
 * problems go to the warnings stream, while the option stops at its first bad item and returns the
 * message.
 */
#include "app/player_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "app/numbers.h"
#include "app/settings_reader.h"
#include "engine/number_text.h"

namespace app {
namespace {

// One rate or length of the ads, by its name in the file and the option.
struct AdValue {
  std::string_view name;
  double lo, hi;
  double (*get)(const platform::AdSettings&);
  void (*set)(platform::AdSettings&, double);
};

using A = platform::AdSettings;
// The file is read in this order, so "fail" sets both rates before load_fail or show_fail replaces
// its own. From rates of 0, fail = 0.1 with show_fail = 0.3 ends as 0.1 for loads and 0.3 for
// shows.
constexpr AdValue kAdValues[] = {
    {"fill", 0, 1, [](const A& a) { return a.fill; }, [](A& a, double v) { a.fill = v; }},
    {"fail", 0, 1, [](const A& a) { return std::max(a.loadFail, a.showFail); },
     [](A& a, double v) { a.loadFail = a.showFail = v; }},
    {"load_fail", 0, 1, [](const A& a) { return a.loadFail; },
     [](A& a, double v) { a.loadFail = v; }},
    {"show_fail", 0, 1, [](const A& a) { return a.showFail; },
     [](A& a, double v) { a.showFail = v; }},
    {"video", 0.5, 600, [](const A& a) { return a.videoSeconds; },
     [](A& a, double v) { a.videoSeconds = v; }},
    {"delay", 0, 60, [](const A& a) { return a.loadDelay; },
     [](A& a, double v) { a.loadDelay = v; }},
};

std::string range(const AdValue& v) {
  auto text = [](double d) {
    char buf[32];
    const auto r = engine::writeShortest(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
  };
  // Limits of 0 and 1 are what mark an entry as a chance, so an entry in seconds needs other
  // limits.
  return v.hi == 1 && v.lo == 0 ? "a chance from 0 to 1"
                                : "a number of seconds from " + text(v.lo) + " to " + text(v.hi);
}

std::string quoted(std::string_view text) {
  std::string out(1, '\'');
  out += text;
  out += '\'';
  return out;
}

} // namespace

std::string_view builtInAdsAppKey() { return BB_ADS_APP_KEY; }

std::filesystem::path settingsFile(const platform::PlayerFolders& folders) {
  return platform::readPlace(folders.config / "settings.toml", folders.data / "settings.toml");
}

PlayerSettings loadPlayerSettings(const std::filesystem::path& file, std::ostream& warnings) {
  PlayerSettings s;
  s.adsAppKey = builtInAdsAppKey();
  std::string text;
  const auto table = parseSettingsFile(file, text, "using the default settings", warnings);
  if (!table) return s;
  SettingsReader reader(*table, file.string(), text, warnings);
  reader.text("ads.app_key", s.adsAppKey, "an application key of 8 hexadecimal characters",
              platform::isAppKey);
  for (const AdValue& v : kAdValues) {
    const double before = v.get(s.ads);
    double value = before;
    reader.number("ads." + std::string(v.name), value, v.lo, v.hi);
    // Unchanged values are not set: "fail" reads as the larger of two rates, and writing that back
    // would make both equal.
    if (value != before) v.set(s.ads, value);
  }
  reader.flag("display.reduce_motion", s.reduceMotion);
  reader.reportUnknown();
  return s;
}

std::string applyAdsOption(std::string_view spec, platform::AdSettings& ads) {
  while (!spec.empty()) {
    const std::size_t comma = spec.find(',');
    const std::string_view item = spec.substr(0, comma);
    // A trailing comma leaves nothing and ends the loop, but an empty item between two commas is
    // refused below.
    spec = comma == std::string_view::npos ? std::string_view{} : spec.substr(comma + 1);
    if (item == "off") {
      ads.fill = 0;
      continue;
    }
    const std::size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const auto* known = std::find_if(std::begin(kAdValues), std::end(kAdValues),
                                     [&](const AdValue& v) { return v.name == name; });
    if (eq == std::string_view::npos || known == std::end(kAdValues))
      return quoted(item) +
             " is not a setting (fill, fail, load_fail, show_fail, video, delay =NUMBER, or off)";
    const std::string_view number = item.substr(eq + 1);
    const auto value = readDecimal(number);
    if (!value || *value < known->lo || *value > known->hi)
      return quoted(item) + ": " + std::string(name) + " takes " + range(*known);
    // Items apply from left to right: a later one wins, and those before a refused item stay
    // applied.
    known->set(ads, *value);
  }
  return {};
}

} // namespace app
