#include "app/level_folder.h"

#include "app/level_tools.h"
#include "levels/level_file.h"

namespace app {
namespace {

constexpr std::string_view kLevelsFolder = "Levels";

std::optional<std::string_view> inLevels(std::string_view path) {
  if (!path.starts_with(kLevelsFolder) || !path.substr(kLevelsFolder.size()).starts_with('/'))
    return std::nullopt;
  return path.substr(kLevelsFolder.size() + 1);
}

} // namespace

std::optional<std::string> LevelFolder::text(std::string_view path) const {
  const auto name = inLevels(path);
  if (!name || name->empty()) return std::nullopt;
  auto text = files_.text(*name);
  if (text && limit_) return withLimit(std::move(*text), *limit_);
  return text;
}

int LevelFolder::count(std::string_view folder) const {
  while (folder.ends_with('/')) folder.remove_suffix(1);
  if (folder != kLevelsFolder) return 0;
  // The game's levels run from 1 to the count: a designer's folder may hold
  // only some of them (31 to 34), and each still plays as the level it is.
  const std::vector<int> numbers = levelNumbers(files_.root());
  return numbers.empty() ? 0 : numbers.back();
}

std::string withLimit(std::string text, int limit) {
  const std::vector<levels::Line> lines = levels::cutLines(text);
  if (lines.size() < 2) return text;
  const auto at = static_cast<std::size_t>(lines[1].text.data() - text.data());
  return text.replace(at, lines[1].text.size(), std::to_string(limit));
}

} // namespace app
