#pragma once
// The game's mixer: voice 0 loops the music, the others play effects over
// each other (when all are busy the oldest gives way). Mixes 16-bit mono
// clips into the sound device's buffer, summing with clipping; each voice
// reads its clip at its own speed (an effect's pitch, music made at a lower
// rate), between samples by straight lines. The music is a chain of
// phrases played in turn and round again, so a long loop keeps only its few
// distinct phrases in memory. No locking of its own: the device's owner
// calls it under the device's lock.
#include <array>
#include <cstdint>
#include <span>

namespace platform {

class VoiceMixer {
public:
  static constexpr int kVoices = 16;
  static constexpr int kFullVolume = 128;
  // Speeds are fixed-point: kUnitSpeed reads one sample per sample out.
  static constexpr int kSpeedBits = 16;
  static constexpr std::uint32_t kUnitSpeed = 1u << kSpeedBits;

  // Loops `clip` on the music voice (empty: silence) at `volume`.
  void startMusic(std::span<const std::int16_t> clip, int volume);
  // Loops the phrases in turn, read at `speed`. The spans (and what they
  // show) must outlive the music: stopMusic or another start lets them go.
  void startMusic(std::span<const std::span<const std::int16_t>> phrases, int volume,
                  std::uint32_t speed);
  void stopMusic();
  void setMusicVolume(int volume) { voices_[0].volume = volume; }
  // Plays `clip` once on a free effect voice, else on the oldest one.
  void playEffect(std::span<const std::int16_t> clip, int volume, std::uint32_t speed = kUnitSpeed);
  // What still sounds of the effects goes silent (new ones set their own).
  void silenceEffects();
  // Fills `out` with the next samples of every voice.
  void mix(std::span<std::int16_t> out);
  int effectsSounding() const;

private:
  struct Voice {
    std::span<const std::int16_t> clip;
    std::uint64_t at = 0; // read position, fixed-point
    std::uint32_t speed = kUnitSpeed;
    int volume = 0;
    bool loops = false;
    std::uint64_t started = 0; // for "the oldest gives way"
    bool sounding() const { return !clip.empty(); }
  };
  // The voice ran past its clip's end: the next phrase, round again, or done.
  void pastTheEnd(Voice& v);
  std::array<Voice, kVoices> voices_{};
  std::span<const std::span<const std::int16_t>> phrases_;
  std::size_t phrase_ = 0;
  std::uint64_t starts_ = 0;
};

} // namespace platform
