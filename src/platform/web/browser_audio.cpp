#include "platform/web/browser_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "platform/audio/synth.h"

extern "C" {
// Called by the page's Web Audio callback (below).
EMSCRIPTEN_KEEPALIVE void bb_browser_audio_pull(platform::BrowserAudio* audio, int frames) {
  audio->pull(frames);
}
EMSCRIPTEN_KEEPALIVE void bb_browser_audio_turn(platform::BrowserAudio* audio) { audio->turn(); }
}

// The page's side (Module.bbAudio): the context is made in the first
// gesture's handler (the browser's rule), a ScriptProcessorNode pulls the
// mixer's mono block and turns it into floats (at the context's own rate
// when the browser will not run at the mixer's: read between samples by
// straight lines).
// clang-format off
EM_JS(void, bb_audio_open, (void* self, int rate, int block, int maxFrames), {
  // busyMs: the page's time spent mixing, for its frame statistics (and
  // longestTurnMs: the longest turn spent making sounds).
  var a = Module.bbAudio = {self: self, ctx: null, paused: false, pulled: 0, busyMs: 0, closed: false};
  var AC = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!AC) return;
  // Every gesture makes sure the sound runs: the first makes the context;
  // a later one wakes a context the browser held (a call on a phone, a
  // touch the browser did not count as a gesture), unless the game paused it.
  var kick = function() {
    if (a.closed) return;
    if (!a.ctx) make();
    if (!a.paused && a.ctx.state !== 'running') a.ctx.resume().catch(function() {});
  };
  a.gestures = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'];
  a.kick = kick;
  a.gestures.forEach(function(type) { window.addEventListener(type, kick, true); });
  var make = function() {
    try {
      a.ctx = new AC({sampleRate: rate});
    } catch (e) {
      a.ctx = new AC(); // a browser that will not run at the mixer's rate
    }
    var node = a.ctx.createScriptProcessor(block, 0, 1);
    var step = rate / a.ctx.sampleRate;
    // What was pulled and not yet played (`pos`: where the next sample
    // out reads, between two of them) when the rates differ.
    var buf = new Float32Array(maxFrames + 4), have = 0, pos = 0;
    var pull = function(frames) {
      _bb_browser_audio_pull(a.self, frames);
      a.pulled++;
      return _bb_browser_audio_block(a.self) >> 1;
    };
    node.onaudioprocess = function(ev) {
      var began = performance.now();
      fill(ev.outputBuffer.getChannelData(0));
      a.busyMs += performance.now() - began;
    };
    var fill = function(out) {
      var n = out.length, i;
      if (step === 1) {
        var base = pull(n);
        for (i = 0; i < n; i++) out[i] = HEAP16[base + i] / 32768;
        return;
      }
      var need = Math.min(maxFrames, Math.ceil(pos + n * step) + 2 - have);
      if (need > 0) {
        var from = pull(need);
        for (i = 0; i < need; i++) buf[have + i] = HEAP16[from + i] / 32768;
        have += need;
      }
      for (i = 0; i < n; i++) {
        var k = Math.floor(pos), f = pos - k;
        out[i] = buf[k] + (buf[k + 1] - buf[k]) * f;
        pos += step;
      }
      var done = Math.floor(pos);
      buf.copyWithin(0, done, have);
      have -= done;
      pos -= done;
    };
    node.connect(a.ctx.destination);
    a.node = node;
    if (a.paused) a.ctx.suspend().catch(function() {});
  };
});

// The next piece is made at the page's next turn (after a frame, a touch);
// one turn waits at a time.
EM_JS(void, bb_audio_soon, (), {
  var a = Module.bbAudio;
  if (!a || a.closed || a.timer) return;
  a.timer = setTimeout(function() {
    a.timer = 0;
    if (a.closed) return;
    var began = performance.now();
    _bb_browser_audio_turn(a.self);
    a.longestTurnMs = Math.max(a.longestTurnMs || 0, performance.now() - began);
  }, 0);
});

EM_JS(void, bb_audio_set_paused, (int paused), {
  var a = Module.bbAudio;
  if (!a) return;
  a.paused = !!paused;
  if (a.ctx) (paused ? a.ctx.suspend() : a.ctx.resume()).catch(function() {});
});

EM_JS(int, bb_audio_running, (), {
  var a = Module.bbAudio;
  return a && a.ctx && a.ctx.state === 'running' ? 1 : 0;
});

EM_JS(double, bb_audio_pulled, (), {
  return Module.bbAudio ? Module.bbAudio.pulled : 0;
});

EM_JS(void, bb_audio_close, (), {
  var a = Module.bbAudio;
  if (!a) return;
  a.closed = true;
  if (a.timer) clearTimeout(a.timer);
  if (a.gestures) {
    a.gestures.forEach(function(type) { window.removeEventListener(type, a.kick, true); });
  }
  if (a.node) a.node.onaudioprocess = null;
  if (a.ctx) a.ctx.close().catch(function() {});
  Module.bbAudio = null;
});
// clang-format on

extern "C" {
EMSCRIPTEN_KEEPALIVE const std::int16_t* bb_browser_audio_block(platform::BrowserAudio* audio) {
  return audio->block();
}
}

namespace platform {

std::unique_ptr<BrowserAudio> BrowserAudio::open() {
  std::unique_ptr<BrowserAudio> audio(new BrowserAudio());
  bb_audio_open(audio.get(), kAudioRate, kBlock, static_cast<int>(audio->block_.size()));
  bb_audio_soon();
  return audio;
}

void BrowserAudio::turn() {
  if (!clipsMade_)
    makeNextClip();
  else
    makeMusicTurn();
  if (!clipsMade_ || musicWaiting()) bb_audio_soon();
}

void BrowserAudio::wantsTurns() { bb_audio_soon(); }

void BrowserAudio::makeNextClip() {
  const auto names = clipNames();
  if (nextClip_ < names.size()) {
    const std::string_view name = names[nextClip_++];
    making_.clips.emplace_back(std::string(name), synthesize(name, kAudioRate));
  }
  if (nextClip_ < names.size()) return;
  clipsMade_ = true;
  load(std::move(making_));
}

BrowserAudio::~BrowserAudio() { bb_audio_close(); }

void BrowserAudio::setPaused(bool paused) { bb_audio_set_paused(paused ? 1 : 0); }

bool BrowserAudio::running() const { return bb_audio_running() != 0; }

long BrowserAudio::blocksPulled() const { return static_cast<long>(bb_audio_pulled()); }

void BrowserAudio::pull(int frames) {
  const auto n = static_cast<std::size_t>(std::clamp(frames, 0, static_cast<int>(block_.size())));
  mix({block_.data(), n});
}

} // namespace platform
