#pragma once
// Floating-point numbers to and from text, the same digits on every
// platform: the shortest text that reads back to the same value, in
// std::to_chars's form ("0.1", "1e+20", "-0"), and the correctly rounded
// value of a decimal. Where the C++ library has the floating-point
// <charconv> it is used as it is; where it does not (the web build's),
// a printf-based search for the shortest digits and fast_float stand in,
// giving the same text and the same values.
#include <charconv>
#include <system_error>

namespace engine {

std::to_chars_result writeShortest(char* first, char* last, double value);
std::to_chars_result writeShortest(char* first, char* last, float value);

// Reads a decimal number in std::chars_format::general form.
std::from_chars_result readNumber(const char* first, const char* last, double& value);
std::from_chars_result readNumber(const char* first, const char* last, float& value);

// The stand-ins, built everywhere so that the suite holds them to the
// library's own results where it has them.
namespace portable {
std::to_chars_result writeShortest(char* first, char* last, double value);
std::to_chars_result writeShortest(char* first, char* last, float value);
std::from_chars_result readNumber(const char* first, const char* last, double& value);
std::from_chars_result readNumber(const char* first, const char* last, float& value);
} // namespace portable

} // namespace engine
