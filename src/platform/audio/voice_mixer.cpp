/*
 * Mixes clips in software: starting a sound only fills a slot in voices_, and mix() later advances
 * each slot's position and sums the samples. An empty clip marks a slot as free, which is how
 * voices end and get reused. Slots hold spans, so the sample memory must outlive its playback.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>

namespace platform {

void VoiceMixer::startMusic(std::span<const std::int16_t> clip, int volume) {
  voices_[0] = {clip, 0, volume, true, ++starts_};
}

void VoiceMixer::playEffect(std::span<const std::int16_t> clip, int volume) {
  if (clip.empty()) return;
  Voice* pick = nullptr;
  for (std::size_t i = 1; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.sounding()) {
      pick = &v;
      break;
    }
    // Remembers the lowest start number until a free voice ends the scan: with all busy and starts
    // 7, 5, 9, the voice numbered 5 is replaced.
    if (!pick || v.started < pick->started) pick = &v;
  }
  *pick = {clip, 0, volume, false, ++starts_};
}

void VoiceMixer::silenceEffects() {
  // Silenced voices keep advancing and stay occupied until their clips end.
  for (std::size_t i = 1; i < voices_.size(); ++i) voices_[i].volume = 0;
}

int VoiceMixer::effectsSounding() const {
  return static_cast<int>(std::count_if(voices_.begin() + 1, voices_.end(),
                                        [](const Voice& v) { return v.sounding(); }));
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
  std::array<std::int32_t, 1024> sum{};
  for (std::size_t done = 0; done < out.size(); done += sum.size()) {
    const std::size_t n = std::min(sum.size(), out.size() - done);
    std::fill_n(sum.begin(), n, 0);
    for (Voice& v : voices_) {
      // A looping clip shorter than the block goes round several times here; an empty one never
      // enters, or run would stay 0 forever.
      for (std::size_t i = 0; i < n && v.sounding();) {
        const std::size_t run = std::min(n - i, v.clip.size() - v.at);
        for (std::size_t k = 0; k < run; ++k)
          sum[i + k] += v.clip[v.at + k] * v.volume / kFullVolume;
        i += run;
        v.at += run;
        if (v.at == v.clip.size()) {
          if (v.loops)
            v.at = 0;
          else
            v = {};
        }
      }
    }
    for (std::size_t i = 0; i < n; ++i)
      out[done + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
  }
}

} // namespace platform
