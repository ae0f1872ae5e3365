#pragma once
// Numbers as every option, setting and script line reads them: decimal
// digits only (no hexadecimal, no spaces, nothing after the number), so a
// value means the same wherever it is given.
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// A whole number, with an optional leading '-'.
std::optional<long long> readWhole(std::string_view text);
// A whole number of 0 or more that fits 64 bits.
std::optional<std::uint64_t> readUnsigned(std::string_view text);
// A finite decimal number: digits with an optional '-', fraction and
// exponent ("12", "-0.5", "1e3").
std::optional<double> readDecimal(std::string_view text);

} // namespace app
