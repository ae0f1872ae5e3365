// The page's time zone is the browser's: emscripten reads the local time
// through JavaScript's Date, whatever TZ says. A recording made in another
// zone replays exactly only in a browser set to that zone, so that is
// what a replay is told.
#include <emscripten.h>

#include "platform/desktop/time_zone.h"

namespace platform {
namespace {

// clang-format off
EM_JS(void, pageTimeZone, (char* out, int size), {
  var zone = "";
  try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone || ""; } catch (e) {}
  stringToUTF8(zone, out, size);
});
// clang-format on

// The names one zone goes by ("UTC" in the browser, "Etc/UTC" in a file).
std::string plain(const std::string& zone) {
  for (const char* utc : {"UTC", "UTC0", "Etc/UTC", "Etc/Universal", "Etc/Zulu", "Universal",
                          "Zulu", "Etc/GMT", "GMT", "GMT0"})
    if (zone == utc || zone == std::string(":") + utc) return "UTC";
  return !zone.empty() && zone.front() == ':' ? zone.substr(1) : zone;
}

} // namespace

std::string localTimeZone() {
  char zone[128] = {};
  pageTimeZone(zone, sizeof zone);
  return *zone ? zone : "UTC";
}

bool useTimeZone(const std::string& zone, std::string& why) {
  const std::string here = localTimeZone();
  if (plain(zone) == plain(here)) return true;
  why = "the browser reads the local time in " + here + " (open the page in a browser set to " +
        plain(zone) + ")";
  return false;
}

} // namespace platform
