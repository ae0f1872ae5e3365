/*
 * Answers which levels exist and which one to play from just two facts, the folder's file count
 * and the stored number. The count doubles as the last level's number, which holds only while the
 * files are numbered without gaps, so the start-up check probes every number up to it. The logging
 * form leans on the quiet one and adds only the message.
 */
#include "levels/level_range.h"

#include <algorithm>

#include "levels/keys.h"
#include "levels/level_file.h"

namespace levels {

namespace {
constexpr std::string_view kFolder = "Levels";
} // namespace

int lastLevel(const engine::Resources& resources) { return resources.count(kFolder); }

std::optional<std::string> levelFilesProblem(const engine::Resources& resources) {
  const int last = lastLevel(resources);
  if (last == 0) return "no level files (Levels/1, Levels/2, ...) in the game's resources";
  for (int n = 1; n <= last; ++n) {
    const std::string path = levelResourcePath(n);
    if (!resources.text(path)) {
      return path + " is missing: the " + std::to_string(last) +
             " files in Levels/ must be the levels 1 to " + std::to_string(last);
    }
  }
  return std::nullopt;
}

int currentLevel(const engine::Store& store, int last) {
  const int stored = keys::CurrentLevel.get(store);
  // With no level files the upper bound becomes 1, since clamp needs ordered bounds. With last 40,
  // a stored 57 gives 40 and a stored -3 gives 1.
  return stored == 0 ? 1 : std::clamp(stored, 1, std::max(last, 1));
}

int currentLevel(const engine::Store& store, int last, const engine::Log& log) {
  const int stored = keys::CurrentLevel.get(store);
  const int level = currentLevel(store, last);
  if (stored != 0 && level != stored)
    log.line("CurrentLevel ", stored, " is not a level (1 to ", last, "); playing level ", level);
  return level;
}

} // namespace levels
