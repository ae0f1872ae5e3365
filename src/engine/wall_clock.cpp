/*
 * Converts between epoch seconds, local calendar fields and their text form, and computes the
 * readings of the clock that follows a run's time. Parsing checks the layout, then the digits,
 * then lets epochOf() decide whether the date exists. The stepped clock adds its start, the
 * runtime's real time, shifts and skips afresh at each reading.
 */
#include "engine/wall_clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/runtime.h"

namespace engine {
namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// `count` digits at `at`, all of them.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, ec] = std::from_chars(first, first + count, value);
  // from_chars stops quietly at the first character it cannot use, so "1x" would pass as 1 without
  // the check on end.
  if (ec != std::errc{} || end != first + count) return std::nullopt;
  return value;
}

} // namespace

LocalDateTime localDateTime(double epochSeconds) {
  // floor keeps times before 1970 in the right second: -0.5 becomes -1, where a bare cast gives 0.
  const std::time_t t = static_cast<std::time_t>(std::floor(epochSeconds));
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<double> epochOf(const LocalDateTime& l) {
  // Checked here because mktime would roll 30 February over into March instead of refusing it. The
  // month test comes first, as daysIn() indexes its table by month.
  if (l.month < 1 || l.month > 12 || l.day < 1 || l.day > daysIn(l.year, l.month) || l.hour < 0 ||
      l.hour > 23 || l.minute < 0 || l.minute > 59 || l.second < 0 || l.second > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = l.year - 1900;
  tm.tm_mon = l.month - 1;
  tm.tm_mday = l.day;
  tm.tm_hour = l.hour;
  tm.tm_min = l.minute;
  tm.tm_sec = l.second;
  tm.tm_isdst = -1; // the zone's own rule for that day
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<double>(t);
}

std::optional<LocalDateTime> parseLocalDateTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  const LocalDateTime l{*y, *mo, *d, *h, *mi, *s};
  if (!epochOf(l)) return std::nullopt;
  return l;
}

std::string formatLocalDateTime(const LocalDateTime& l) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", l.year, l.month, l.day, l.hour,
                l.minute, l.second);
  return buf;
}

SteppedWallClock::SteppedWallClock(const Runtime& rt, double startEpochSeconds)
    : rt_(rt), start_(startEpochSeconds) {}

double SteppedWallClock::now() const { return start_ + rt_.realTime() + shifted_ + skipped_; }

double SteppedWallClock::behind(double otherEpochSeconds) const {
  // Skips are left out so that following the other clock does not undo them. With now() at 1010
  // plus a skip of 86400 and the other clock at 1015, this gives 5, and after shift(5) the skipped
  // day still stands.
  return otherEpochSeconds - (start_ + rt_.realTime() + shifted_);
}

} // namespace engine
