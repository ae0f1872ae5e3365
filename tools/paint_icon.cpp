// Build tool: paints the game's icon at one size into a PNG file, so that
// the desktop's and the web app's icons come from the game's own art code.
//
//   paint_icon [--maskable] SIZE FILE.png
//
// --maskable: the icon for launchers that cut it to their own shape (the sky
// to every edge, the picture in the middle circle).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art/app_icon.h"
#include "platform/sdl/png_file.h"

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string_view(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: paint_icon [--maskable] SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "paint_icon: '%s' is not a size from 16 to 1024\n", argv[1]);
    return 2;
  }
  const platform::paint::Bitmap icon =
      maskable ? platform::paintMaskableIcon(size) : platform::paintAppIcon(size);
  const int pitch = icon.width() * 4;
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(icon.width()) * icon.height());
  icon.toArgb(argb.data(), pitch);
  std::string why;
  if (!platform::writePng(argv[2], argb.data(), icon.width(), icon.height(), pitch, why)) {
    std::fprintf(stderr, "paint_icon: cannot write '%s' (%s)\n", argv[2], why.c_str());
    return 1;
  }
  return 0;
}
