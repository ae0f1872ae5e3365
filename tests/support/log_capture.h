#pragma once
// Catches the runtime's diagnostic lines for one test.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace testing_support {

class LogCapture {
public:
  explicit LogCapture(engine::Log& log) : log_(log) {
    log_.setSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~LogCapture() { log_.setSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Whether some line contains every one of the parts.
  bool has(std::initializer_list<std::string_view> parts) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return std::all_of(parts.begin(), parts.end(),
                         [&](std::string_view p) { return line.find(p) != std::string::npos; });
    });
  }

private:
  engine::Log& log_;
  std::vector<std::string> lines_;
};

} // namespace testing_support
