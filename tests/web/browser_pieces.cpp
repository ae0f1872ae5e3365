// A small page's module for the browser's own pieces, each driven from the
// page by its test (browser_pieces.test.mjs): the sound from the first
// touch, the lock across tabs, the reminders, the letters from the packed
// font. Not the game: each piece alone, where its test can reach it.
#include "platform/web/browser_audio.h"
#include "platform/web/browser_notification.h"
#include "platform/web/browser_tab_lock.h"
#include "platform/web/stb_text_raster.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

struct Pieces {
  std::unique_ptr<platform::BrowserAudio> audio = platform::BrowserAudio::open();
  platform::BrowserNotification reminders{"icon.png"};
  platform::StbTextRaster text{platform::kPackedRegularFont, platform::kPackedBoldFont, std::cerr};
  int reminderId = 0;
};

Pieces& pieces() {
  static Pieces p;
  return p;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pieces_play(const char* clip) { pieces().audio->playOneShot(clip); }
EMSCRIPTEN_KEEPALIVE void pieces_music(const char* clip) { pieces().audio->startMusic(clip); }
EMSCRIPTEN_KEEPALIVE void pieces_pause(int paused) { pieces().audio->setPaused(paused != 0); }
EMSCRIPTEN_KEEPALIVE void pieces_mute(int music, int effects) {
  pieces().audio->setMuted(engine::AudioChannel::Music, music != 0);
  pieces().audio->setMuted(engine::AudioChannel::Effects, effects != 0);
}
EMSCRIPTEN_KEEPALIVE int pieces_audio_running() { return pieces().audio->running() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double pieces_blocks() {
  return static_cast<double>(pieces().audio->blocksPulled());
}
// The loudest sample of the block Web Audio pulled last.
EMSCRIPTEN_KEEPALIVE int pieces_last_peak() {
  const std::int16_t* b = pieces().audio->block();
  int loudest = 0;
  for (int i = 0; i < platform::BrowserAudio::kBlock; ++i)
    loudest = std::max(loudest, std::abs(static_cast<int>(b[i])));
  return loudest;
}

EMSCRIPTEN_KEEPALIVE void pieces_lock(const char* name) { platform::BrowserTabLock::request(name); }
EMSCRIPTEN_KEEPALIVE int pieces_lock_state() {
  return static_cast<int>(platform::BrowserTabLock::state());
}

EMSCRIPTEN_KEEPALIVE int pieces_remind(const char* title, const char* message) {
  engine::Reminder r{++pieces().reminderId, 0, title, message, {}, "bell"};
  return pieces().reminders.show(r) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void pieces_ask_permission() {
  platform::BrowserNotification::askAtNextTouch();
}
EMSCRIPTEN_KEEPALIVE int pieces_permission() {
  return static_cast<int>(platform::BrowserNotification::permission());
}

// Draws `text` at `px` into a w x h coverage picture the page shows, from
// the font packed with the page; the pen's width, or -1 with no font.
EMSCRIPTEN_KEEPALIVE int pieces_text(const char* text, int px, int bold, std::uint8_t* out, int w,
                                     int h, int y) {
  platform::StbTextRaster& raster = pieces().text;
  if (!raster.ready()) return -1;
  const auto m = raster.metrics(px, bold != 0);
  platform::GlyphPicture g;
  int pen = 4;
  char32_t prev = 0;
  for (const char* p = text; *p;) {
    const auto c = static_cast<unsigned char>(*p);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && p[k]; ++k) cp = (cp << 6) | (static_cast<unsigned char>(p[k]) & 0x3F);
    p += n;
    if (prev) pen += raster.kerning(prev, cp, px, bold != 0);
    prev = cp;
    raster.glyph(cp, px, bold != 0, g);
    for (int gy = 0; gy < g.h; ++gy)
      for (int gx = 0; gx < g.w; ++gx) {
        const int x = pen + g.left + gx, row = y + m.ascent - g.top + gy;
        if (x >= 0 && x < w && row >= 0 && row < h)
          out[row * w + x] = std::max(out[row * w + x], g.coverage[gy * g.w + gx]);
      }
    pen += g.advance;
  }
  return pen - 4;
}

} // extern "C"

int main() {
  const double began = emscripten_get_now();
  pieces(); // the sound waits for the first touch from now on
  std::cout << "measured: the sound, letters and lock opened in "
            << static_cast<int>(emscripten_get_now() - began) << " ms\n";
  EM_ASM({
    if (Module.piecesStarted) Module.piecesStarted();
  });
  return 0;
}
