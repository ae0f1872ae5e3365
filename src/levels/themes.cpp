/*
 * Maps level numbers to themes: levels 1 to 20 give index 0, 161 wraps to 0.
 */
#include "levels/themes.h"

#include <algorithm>

namespace levels {

int themeIndex(int level) {
  const int band = (std::max(level, 1) - 1) / kLevelsPerTheme;
  return band % static_cast<int>(kThemes.size());
}

const Theme& themeFor(int level) { return kThemes[static_cast<std::size_t>(themeIndex(level))]; }

} // namespace levels
