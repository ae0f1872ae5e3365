#pragma once
// The diagnostic log: short lines the game writes where they help a
// developer. Lines go to a sink (stderr, a file, a test's capture) or
// nowhere.
#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class Log {
public:
  using Sink = std::function<void(std::string_view)>;
  void setSink(Sink sink) { sink_ = std::move(sink); }
  bool enabled() const { return static_cast<bool>(sink_); }
  void write(std::string_view line) const {
    if (sink_) sink_(line);
  }
  // Writes the concatenation of the parts (numbers in their shortest form).
  template <class... Parts> void line(const Parts&... parts) const {
    if (!sink_) return;
    std::string s;
    (append(s, parts), ...);
    sink_(s);
  }

private:
  static void append(std::string& s, std::string_view v) { s += v; }
  static void append(std::string& s, const char* v) { s += v; }
  static void append(std::string& s, const std::string& v) { s += v; }
  static void append(std::string& s, char v) { s += v; }
  static void append(std::string& s, bool v) { s += v ? "True" : "False"; }
  // Any other integer (counts, sizes, 64-bit values); bool and char have
  // their own overloads above.
  template <std::integral I> static void append(std::string& s, I v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec == std::errc{}) s.append(buf, end);
  }
  static void append(std::string& s, double v);
  // Its own shortest form: 0.1f is "0.1", not the digits of the double.
  static void append(std::string& s, float v);
  Sink sink_;
};

} // namespace engine
