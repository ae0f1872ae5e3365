/*
 * Hands the caller's pixels to libpng's simplified API, describing their byte order so that no
 * copy or swap is needed here.
 */
#include "platform/sdl/png_file.h"

#include <png.h>

#include <bit>

namespace platform {

bool writePng(const std::string& path, const std::uint32_t* pixels, int w, int h, int pitch,
              std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  // ARGB words: blue first in memory on a little-endian machine.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  // Zero means failure. The pitch in bytes serves as the row stride because each component is one
  // byte.
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels, pitch, nullptr) == 0) {
    error = image.message;
    return false;
  }
  return true;
}

} // namespace platform
