#pragma once
// Writes a picture as a PNG file (libpng): the window's screenshots, the
// contact sheets of levels and the desktop's icons.
#include <cstdint>
#include <string>

namespace platform {

// `pixels`: rows of SDL's ARGB8888 words, `pitch` bytes apart. False with
// the reason on `error` when the file cannot be written.
bool writePng(const std::string& path, const std::uint32_t* pixels, int w, int h, int pitch,
              std::string& error);

} // namespace platform
