#pragma once
// The game's own renderer drawing into memory instead of a window (an
// image of the compositor's, letters from SDL2_ttf): no display needed. Tests look at
// what a player would see this way.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/runtime.h"

namespace platform {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb; // 0xAARRGGBB, rows top to bottom
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Sets the runtime's screen to the play area of a width x height picture,
// runs `frames` frames of 1/60 s drawing each, and returns the last one.
// `onlyChanges`: each frame redraws only what changed, as in the window;
// otherwise every frame is drawn whole. Nothing (with the reason on `err`)
// when there is no such picture.
std::optional<Picture> drawOffscreen(engine::Runtime& rt, int width, int height, int frames,
                                     std::ostream& err, bool onlyChanges = true);

} // namespace platform
