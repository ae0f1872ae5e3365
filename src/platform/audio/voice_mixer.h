#pragma once
// The game's mixer: voice 0 loops the music, the others play effects over
// each other (when all are busy the oldest gives way). Mixes 16-bit mono
// clips into the sound device's buffer, summing with clipping. No locking
// of its own: the device's owner calls it under the device's lock.
#include <array>
#include <cstdint>
#include <span>

namespace platform {

class VoiceMixer {
public:
  static constexpr int kVoices = 16;
  static constexpr int kFullVolume = 128;

  // Loops `clip` on the music voice (empty: silence) at `volume`.
  void startMusic(std::span<const std::int16_t> clip, int volume);
  void stopMusic() { voices_[0] = {}; }
  void setMusicVolume(int volume) { voices_[0].volume = volume; }
  // Plays `clip` once on a free effect voice, else on the oldest one.
  void playEffect(std::span<const std::int16_t> clip, int volume);
  // What still sounds of the effects goes silent (new ones set their own).
  void silenceEffects();
  // Fills `out` with the next samples of every voice.
  void mix(std::span<std::int16_t> out);
  int effectsSounding() const;

private:
  struct Voice {
    std::span<const std::int16_t> clip;
    std::size_t at = 0;
    int volume = 0;
    bool loops = false;
    std::uint64_t started = 0; // for "the oldest gives way"
    bool sounding() const { return !clip.empty(); }
  };
  std::array<Voice, kVoices> voices_{};
  std::uint64_t starts_ = 0;
};

} // namespace platform
