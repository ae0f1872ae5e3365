/*
 * Turns text into numbers all or nothing: a parse counts only when it uses up the whole text and
 * the value fits its type, and otherwise the caller gets nullopt.
 */
#include "app/numbers.h"

#include <charconv>
#include <cmath>

#include "engine/number_text.h"

namespace app {
namespace {

template <class T> std::optional<T> whole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // A `stop` short of `end` means something followed the digits, so "12x" gives nullopt and not
  // 12.
  if (text.empty() || ec != std::errc{} || stop != end) return std::nullopt;
  return value;
}

} // namespace

std::optional<long long> readWhole(std::string_view text) { return whole<long long>(text); }

std::optional<std::uint64_t> readUnsigned(std::string_view text) {
  return whole<std::uint64_t>(text);
}

std::optional<double> readDecimal(std::string_view text) {
  // from_chars also takes "inf" and "nan": a number here is finite.
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = engine::readNumber(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

} // namespace app
