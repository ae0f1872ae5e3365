#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fast_float/fast_float.h>
#include <limits>
#include <string>

// libstdc++ 11 and later have floating-point <charconv>; the web build's
// libc++ has only the integer half.
#if defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 11
#define BB_FLOAT_CHARCONV 1
#else
#define BB_FLOAT_CHARCONV 0
#endif

namespace engine {
namespace portable {
namespace {

template <class T> bool readsBack(const char* text, T value) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr) == value;
  else
    return std::strtod(text, nullptr) == value;
}

// The shortest form of a finite, non-zero magnitude: the fewest significant
// digits that read back to it (correctly rounded, so the closest such), laid
// out fixed or in scientific notation, whichever is shorter (fixed on a tie),
// as std::to_chars lays them out.
template <class T> std::string shortest(T magnitude) {
  char sci[48];
  for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(magnitude));
    if (readsBack(sci, magnitude)) break;
  }
  // sci is "D.DDDe+XX", or "De+XX" for a single digit.
  const char* e = std::strchr(sci, 'e');
  std::string mantissa;
  for (const char* c = sci; c != e; ++c)
    if (*c != '.') mantissa += *c;
  const int exponent = std::atoi(e + 1);
  const int n = static_cast<int>(mantissa.size());
  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  } else if (n <= exponent + 1) {
    // A whole number is written with all its digits, not the shortest ones
    // padded with zeros (17353289728, not 17353290000); as long either way.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
    fixed = whole;
  } else {
    const auto whole = static_cast<std::size_t>(exponent + 1);
    fixed = mantissa.substr(0, whole) + "." + mantissa.substr(whole);
  }
  const std::string scientific = sci;
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

template <class T> std::to_chars_result write(char* first, char* last, T value) {
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isnan(value))
    text += "nan";
  else if (std::isinf(value))
    text += "inf";
  else if (value == 0)
    text += "0";
  else
    text += shortest(std::fabs(value));
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

template <class T> std::from_chars_result read(const char* first, const char* last, T& value) {
  const auto r = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
  return {r.ptr, r.ec};
}

} // namespace

std::to_chars_result writeShortest(char* first, char* last, double value) {
  return write(first, last, value);
}
std::to_chars_result writeShortest(char* first, char* last, float value) {
  return write(first, last, value);
}
std::from_chars_result readNumber(const char* first, const char* last, double& value) {
  return read(first, last, value);
}
std::from_chars_result readNumber(const char* first, const char* last, float& value) {
  return read(first, last, value);
}

} // namespace portable

#if BB_FLOAT_CHARCONV
std::to_chars_result writeShortest(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result writeShortest(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
std::from_chars_result readNumber(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result readNumber(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::to_chars_result writeShortest(char* first, char* last, double value) {
  return portable::writeShortest(first, last, value);
}
std::to_chars_result writeShortest(char* first, char* last, float value) {
  return portable::writeShortest(first, last, value);
}
std::from_chars_result readNumber(const char* first, const char* last, double& value) {
  return portable::readNumber(first, last, value);
}
std::from_chars_result readNumber(const char* first, const char* last, float& value) {
  return portable::readNumber(first, last, value);
}
#endif

} // namespace engine
