/*
 * Composes one picture in memory and writes it out as a PNG. The constructor makes the image and
 * the text tools; paste, rect and text then draw straight onto that image in the order they are
 * called, and savePng writes what is there. A refused size leaves the image empty, and the drawing
 * calls then do nothing.
 */
#include "platform/sdl/contact_sheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/compositor/draw.h"
#include "platform/render/text_images.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_text_raster.h"

namespace platform {

ContactSheet::ContactSheet(int width, int height, std::uint32_t background, std::ostream& err) {
  // Widened before multiplying, so large sides cannot overflow an int; 16384x16384 is exactly 1 <<
  // 28 and still passes.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1ll << 28)) {
    err << "sheet: no " << width << "x" << height << " picture (too big)\n";
    return;
  }
  image_ = compositor::Image(width, height);
  // Alpha is forced to 255, so a background given as plain 0xRRGGBB is opaque too.
  compositor::fill(image_.canvas(), image_.canvas().bounds(), image_.canvas().bounds(),
                   background | 0xFF000000u);
  const FontFiles fonts = findFontFiles("", err);
  raster_ = std::make_unique<SdlTextRaster>(fonts, err);
  texts_ = std::make_unique<TextImages>(*raster_);
}

ContactSheet::~ContactSheet() = default;

void ContactSheet::paste(const Picture& p, SDL_Rect part, int atX, int atY) {
  if (!ok()) return;
  const compositor::ImageView from{p.argb.data(), p.width, p.height, p.width};
  const compositor::Rect clip{atX, atY, part.w, part.h};
  // The whole picture is shifted and the clip hides all but the part: with part.x 10 and atX 100
  // it starts at 90, so its column 10 falls on 100.
  compositor::copy(image_.canvas(), clip, from, atX - part.x, atY - part.y);
}

void ContactSheet::rect(SDL_Rect r, std::uint32_t argb) {
  if (!ok()) return;
  compositor::fill(image_.canvas(), image_.canvas().bounds(), {r.x, r.y, r.w, r.h},
                   compositor::premultiplied((argb >> 16) & 255, (argb >> 8) & 255, argb & 255,
                                             (argb >> 24) & 255));
}

void ContactSheet::text(std::string_view s, int x, int y, int px, std::uint32_t rgb, bool bold) {
  if (!ok() || !texts_->ok()) return;
  const TextImage* t = texts_->get(s, px, bold, false, rgb);
  if (!t) return;
  compositor::blend(image_.canvas(), image_.canvas().bounds(), t->image.view(), x - t->inset,
                    y - t->inset, {});
}

bool ContactSheet::savePng(const std::filesystem::path& file, std::ostream& err) {
  std::string why;
  if (ok() && writePng(file.string(), image_.view().pixels, image_.width(), image_.height(),
                       image_.width() * 4, why))
    return true;
  err << "sheet: cannot write '" << file.string() << "' (" << (ok() ? why : "no picture") << ")\n";
  return false;
}

} // namespace platform
