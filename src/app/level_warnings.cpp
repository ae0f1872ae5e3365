#include "app/level_warnings.h"

#include <array>
#include <optional>

#include "levels/level_file.h"

namespace app {
namespace {

struct HeaderValue {
  const char* what;
  const char* consequence; // of a value that reads as 0 or less
};

// Header lines 1 to 4 (line 0, the level number, is replaced by the file's name).
constexpr std::array<HeaderValue, 4> kChecked{{
    {"return limit", "the level is lost at the first return"},
    {"one-star score", "every finish earns the star"},
    {"two-star score", "every finish earns the star"},
    {"three-star score", "every finish earns the star"},
}};

std::string at(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

} // namespace

std::vector<std::string> headerWarnings(std::string_view text, const std::string& file) {
  std::vector<std::string> warnings;
  const std::vector<levels::Line> lines = levels::cutLines(text);
  std::array<std::optional<int>, 4> value{};
  for (std::size_t i = 0; i < kChecked.size(); ++i) {
    const HeaderValue& checked = kChecked[i];
    if (i + 1 >= lines.size()) {
      warnings.push_back(at(file, 0) + ": warning: no " + checked.what + " line (the file has " +
                         std::to_string(lines.size()) + " lines)");
      continue;
    }
    const levels::Line& line = lines[i + 1];
    value[i] = levels::parseInt32(line.text);
    if (value[i] && *value[i] > 0) continue;
    std::string_view shown = line.text;
    if (shown.ends_with('\r')) shown.remove_suffix(1); // a CR LF line end
    const std::string reads = value[i] ? std::to_string(*value[i]) : "0";
    warnings.push_back(at(file, line.number) + ": warning: " + checked.what + " '" +
                       std::string(shown) + "' is not a positive number (it reads as " + reads +
                       ": " + checked.consequence + ")");
  }
  // Each star asks for more than the one before; equal scores give two at once.
  for (std::size_t i = 2; i < value.size(); ++i) {
    if (!value[i] || !value[i - 1] || *value[i] > *value[i - 1]) continue;
    warnings.push_back(
        at(file, lines[i + 1].number) + ": warning: star scores " +
        std::to_string(value[1].value_or(0)) + ", " + std::to_string(value[2].value_or(0)) + ", " +
        std::to_string(value[3].value_or(0)) + " do not rise from one star to three");
    break;
  }
  return warnings;
}

} // namespace app
