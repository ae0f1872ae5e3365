#pragma once
// A big picture made of small ones with captions, written as a PNG: the
// designers' sheet of level thumbnails. Drawn in memory by the game's
// compositor with the game's own text; no display needed.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "platform/compositor/image.h"
#include "platform/sdl/offscreen.h"

namespace platform {

class SdlTextRaster;
class TextImages;

class ContactSheet {
public:
  ContactSheet(int width, int height, std::uint32_t background, std::ostream& err);
  ~ContactSheet();
  ContactSheet(const ContactSheet&) = delete;
  ContactSheet& operator=(const ContactSheet&) = delete;

  bool ok() const { return image_.width() > 0; }
  // Part of `p` (x, y, w, h within it) with its top left corner at (atX, atY).
  void paste(const Picture& p, SDL_Rect part, int atX, int atY);
  void rect(SDL_Rect r, std::uint32_t argb);
  // Text `px` pixels high with its top left corner at (x, y).
  void text(std::string_view s, int x, int y, int px, std::uint32_t rgb, bool bold = false);
  bool savePng(const std::filesystem::path& file, std::ostream& err);

private:
  compositor::Image image_;
  std::unique_ptr<SdlTextRaster> raster_;
  std::unique_ptr<TextImages> texts_;
};

} // namespace platform
