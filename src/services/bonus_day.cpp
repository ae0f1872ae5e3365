#include "services/bonus_day.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

using engine::LocalDateTime;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A run of 1 to 4 digits at the front of `s`, taken off it.
struct Number {
  int value = 0;
  std::size_t digits = 0;
};
std::optional<Number> number(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && n < 5 && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
  if (n == 0 || n > 4) return std::nullopt;
  Number out{0, n};
  std::from_chars(s.data(), s.data() + n, out.value);
  s.remove_prefix(n);
  return out;
}

// "h:mm", "h:mm:ss", with "AM"/"PM" after it (either case, a space or
// not): the hour, minute and second of the day.
std::optional<std::array<int, 3>> timeOfDay(std::string_view s) {
  const auto h = number(s);
  if (!h || h->digits > 2 || s.empty() || s.front() != ':') return std::nullopt;
  s.remove_prefix(1);
  const auto m = number(s);
  if (!m || m->digits != 2) return std::nullopt;
  int second = 0;
  if (!s.empty() && s.front() == ':') {
    s.remove_prefix(1);
    const auto sec = number(s);
    if (!sec || sec->digits != 2) return std::nullopt;
    second = sec->value;
  }
  s = trimmed(s);
  int hour = h->value;
  if (!s.empty()) {
    const auto upper = [](char c) {
      return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    if (s.size() != 2 || upper(s[1]) != 'M' || (upper(s[0]) != 'A' && upper(s[0]) != 'P'))
      return std::nullopt;
    if (hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + (upper(s[0]) == 'P' ? 12 : 0);
  }
  return std::array<int, 3>{hour, m->value, second};
}

// A culture's short date and long time: three numbers with one separator
// ('/', '.' or '-'), a space, and the time of day. The year comes first
// when it has four digits; otherwise the day comes first, except where the
// clock has AM and PM with slashes (the month first, as "12/31/2026"), or
// where only the month-first order makes a date of it.
std::optional<LocalDateTime> cultureForm(std::string_view text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view date = text.substr(0, space);
  const std::string_view time = trimmed(text.substr(space + 1));
  const auto clock = timeOfDay(time);
  if (!clock) return std::nullopt;

  std::array<Number, 3> part{};
  char separator = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const auto n = number(date);
    if (!n) return std::nullopt;
    part[i] = *n;
    if (i == 2) break;
    if (date.empty() || (separator && date.front() != separator)) return std::nullopt;
    separator = date.front();
    if (separator != '/' && separator != '.' && separator != '-') return std::nullopt;
    date.remove_prefix(1);
  }
  if (!date.empty() && !(separator == '.' && date == ".")) return std::nullopt; // "31.12.2026."

  const bool twelveHour = time.find_first_of("AaPp") != std::string_view::npos;
  int year = 0, month = 0, day = 0;
  if (part[0].digits == 4) {
    year = part[0].value, month = part[1].value, day = part[2].value;
  } else {
    if (part[2].digits != 4 && part[2].digits != 2) return std::nullopt;
    year = part[2].digits == 2 ? 2000 + part[2].value : part[2].value;
    const bool monthFirst =
        (twelveHour && separator == '/' && part[0].value <= 12) || part[1].value > 12;
    month = monthFirst ? part[0].value : part[1].value;
    day = monthFirst ? part[1].value : part[0].value;
  }
  const LocalDateTime at{year, month, day, (*clock)[0], (*clock)[1], (*clock)[2]};
  if (!engine::epochOf(at)) return std::nullopt;
  return at;
}

} // namespace

std::string formatBonusDay(const LocalDateTime& at) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", at.year, at.month, at.day,
                at.hour, at.minute, at.second);
  return buf;
}

std::optional<LocalDateTime> parseBonusDay(std::string_view text) {
  text = trimmed(text);
  if (auto fixed = engine::parseLocalDateTime(text)) return fixed;
  return cultureForm(text);
}
