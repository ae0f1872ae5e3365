/*
 * Renders a run of frames into an image in memory and hands back its pixels. A draw hook on the
 * runtime paints during rt.frame, and all frames share one image, so a partial redraw builds on
 * the frame before it.
 */
#include "platform/sdl/offscreen.h"

#include <ostream>

#include "platform/compositor/image.h"
#include "platform/render/frame_renderer.h"
#include "platform/sdl/sdl_text_raster.h"
#include "platform/window/letterbox.h"

namespace platform {

std::optional<Picture> drawOffscreen(engine::Runtime& rt, int width, int height, int frames,
                                     std::ostream& err, bool onlyChanges) {
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1ll << 28)) {
    err << "offscreen: no " << width << "x" << height << " picture\n";
    return std::nullopt;
  }
  compositor::Image image(width, height);
  const Letterbox box(width, height, width, height);
  rt.screen() = box.screen();
  {
    SdlTextRaster text(findFontFiles("", err), err);
    FrameRenderer draw(text, err);
    draw.resize(box);
    rt.setDrawHook([&] { draw.draw(rt, image.canvas(), !onlyChanges); });
    for (int i = 0; i < frames; ++i) rt.frame(1.0f / 60.0f);
    // The hook refers to `draw`, which ends with this block, so it is taken off the runtime first.
    rt.setDrawHook({});
  }
  Picture p;
  p.width = width;
  p.height = height;
  p.argb = image.pixels();
  return p;
}

} // namespace platform
