/*
 * Mixes in chunks of up to 1024 samples: the voices are added into 32-bit sums, which are then
 * clamped to 16 bits. A voice sounds while its clip is not empty, so starting one assigns it whole
 * and stopping one empties it. When a read position passes the clip's end, pastTheEnd moves to
 * another phrase, wraps round or clears the voice, and mixing goes on from there.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>

namespace platform {

void VoiceMixer::startMusic(std::span<const std::int16_t> clip, int volume) {
  phrases_ = {};
  voices_[0] = {clip, 0, kUnitSpeed, volume, true, ++starts_};
}

void VoiceMixer::startMusic(std::span<const std::span<const std::int16_t>> phrases, int volume,
                            std::uint32_t speed) {
  phrases_ = phrases;
  phrase_ = 0;
  const std::span<const std::int16_t> first = phrases.empty() ? decltype(first){} : phrases[0];
  voices_[0] = {first, 0, std::max(speed, 1u), volume, true, ++starts_};
  // An empty first phrase would make the voice count as silent and mix would skip it, so the
  // search for a phrase with samples starts here.
  if (!phrases.empty() && first.empty()) pastTheEnd(voices_[0]);
}

void VoiceMixer::stopMusic() {
  phrases_ = {};
  voices_[0] = {};
}

void VoiceMixer::playEffect(std::span<const std::int16_t> clip, int volume, std::uint32_t speed) {
  if (clip.empty()) return;
  Voice* pick = nullptr;
  for (std::size_t i = 1; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.sounding()) {
      pick = &v;
      break;
    }
    // starts_ grows with each start, so the smallest number marks the oldest voice.
    if (!pick || v.started < pick->started) pick = &v;
  }
  *pick = {clip, 0, std::max(speed, 1u), volume, false, ++starts_};
}

void VoiceMixer::silenceEffects() {
  // The voices still advance and count as sounding until their clips end.
  for (std::size_t i = 1; i < voices_.size(); ++i) voices_[i].volume = 0;
}

int VoiceMixer::effectsSounding() const {
  return static_cast<int>(std::count_if(voices_.begin() + 1, voices_.end(),
                                        [](const Voice& v) { return v.sounding(); }));
}

void VoiceMixer::pastTheEnd(Voice& v) {
  const std::uint64_t end = static_cast<std::uint64_t>(v.clip.size()) << kSpeedBits;
  const std::uint64_t over = v.at >= end ? v.at - end : 0;
  if (&v == &voices_[0] && !phrases_.empty()) {
    // The next phrase that has samples, round the chain; none: silence.
    for (std::size_t tries = 0; tries < phrases_.size(); ++tries) {
      phrase_ = (phrase_ + 1) % phrases_.size();
      if (!phrases_[phrase_].empty()) {
        v.clip = phrases_[phrase_];
        // The overshoot carries over so the rhythm holds, capped at the phrase's last position:
        // 131071 for 2 samples.
        v.at = std::min(over, (static_cast<std::uint64_t>(v.clip.size()) << kSpeedBits) - 1);
        return;
      }
    }
    v = {};
    return;
  }
  if (v.loops)
    v.at = over % end;
  else
    v = {};
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
  std::array<std::int32_t, 1024> sum{};
  for (std::size_t done = 0; done < out.size(); done += sum.size()) {
    const std::size_t n = std::min(sum.size(), out.size() - done);
    std::fill_n(sum.begin(), n, 0);
    for (Voice& v : voices_) {
      for (std::size_t i = 0; i < n && v.sounding();) {
        const std::size_t j = static_cast<std::size_t>(v.at >> kSpeedBits);
        // i stays put, so the same output sample is tried again from the new position.
        if (j >= v.clip.size()) {
          pastTheEnd(v);
          continue;
        }
        const std::int32_t a = v.clip[j];
        const std::int32_t b = j + 1 < v.clip.size() ? v.clip[j + 1] : a;
        const auto frac = static_cast<std::int32_t>(v.at & (kUnitSpeed - 1));
        // Widened because b - a and frac can both reach 65535, and their product overflows 32
        // bits. With a = 100, b = 300 and frac = 32768, s is 200.
        const std::int32_t s =
            a + static_cast<std::int32_t>((static_cast<std::int64_t>(b - a) * frac) >> kSpeedBits);
        sum[i] += s * v.volume / kFullVolume;
        v.at += v.speed;
        ++i;
      }
    }
    for (std::size_t i = 0; i < n; ++i)
      out[done + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
  }
}

} // namespace platform
