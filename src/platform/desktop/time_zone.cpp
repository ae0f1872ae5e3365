/*
 * Finds the name of this machine's time zone and switches the process to a given one. The search
 * goes from TZ to the target of the /etc/localtime link, then to the first line of /etc/timezone,
 * and ends at a fixed rule. TZ is returned as it stands, while a name from the two system files
 * must first match a zone file. Switching checks the zone before it touches the environment, so a
 * refused zone leaves the process as it was.
 */
#include "platform/desktop/time_zone.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kZoneFolder = "/usr/share/zoneinfo";

std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// The zone's file in the zone folder ("Europe/Paris"), when it has one.
bool knownName(const std::string& name) {
  // Keeps the lookup inside the zone folder: joining an absolute path would drop the folder in
  // front of it, and ".." could climb out.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  const char* folder = std::getenv("TZDIR");
  std::error_code error;
  return fs::is_regular_file(fs::path(folder && *folder ? folder : kZoneFolder) / name, error);
}

// A rule written out as POSIX has it ("CET-1CEST,M3.5.0,M10.5.0/3",
// "UTC0"): a name of three letters or more, then an offset.
bool posixRule(const std::string& zone) {
  std::size_t letters = 0;
  while (letters < zone.size() && std::isalpha(static_cast<unsigned char>(zone[letters])))
    ++letters;
  // "CET" alone ends here for want of an offset. "Europe/Paris" has six letters and passes, but
  // its '/' fails the next check.
  if (letters < 3 || letters == zone.size()) return false;
  const char next = zone[letters];
  if (next != '+' && next != '-' && !std::isdigit(static_cast<unsigned char>(next))) return false;
  for (const char c : zone)
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string_view("+-,./:<>").find(c) == std::string_view::npos)
      return false;
  return true;
}

} // namespace

std::string localTimeZone() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) return tz;
  std::error_code error;
  const fs::path link = fs::read_symlink("/etc/localtime", error);
  if (!error) {
    const std::string target = link.lexically_normal().string();
    const std::string marker = "zoneinfo/";
    // The last marker counts, so "../usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris".
    if (const auto at = target.rfind(marker); at != std::string::npos) {
      const std::string name = target.substr(at + marker.size());
      if (knownName(name)) return name;
    }
  }
  std::ifstream named("/etc/timezone");
  std::string name;
  if (std::getline(named, name) && knownName(trimmed(name))) return trimmed(name);
  return "UTC0";
}

bool useTimeZone(const std::string& zone, std::string& why) {
  // TZ may start with a colon before a zone name. It is dropped only for the file lookup; the
  // environment gets the zone as given.
  const std::string name = !zone.empty() && zone.front() == ':' ? zone.substr(1) : zone;
  if (zone.size() > 200 || !(knownName(name) || posixRule(zone))) {
    why = "a time zone this machine does not know";
    return false;
  }
  setenv("TZ", zone.c_str(), 1);
  // Makes the C library read the changed TZ now; localtime_r, for one, need not do so by itself.
  tzset();
  return true;
}

} // namespace platform
