#pragma once
// The diagnostic log: short lines the game writes where they help a
// developer. Lines go to a sink (stderr, a file, a test's capture) or
// nowhere.
#include <functional>
#include <string>
#include <string_view>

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
  static void append(std::string& s, int v) { s += std::to_string(v); }
  static void append(std::string& s, long long v) { s += std::to_string(v); }
  static void append(std::string& s, double v);
  static void append(std::string& s, float v) { append(s, static_cast<double>(v)); }
  static void append(std::string& s, bool v) { s += v ? "True" : "False"; }
  Sink sink_;
};

} // namespace engine
