#pragma once
// Sound through SDL's audio device and the game's own mixer (voice 0
// loops the music, the others play the effects over each other). The
// effects are synthesized when the device opens; a band's music loop when
// it is asked for, away from the window's thread, and only one loop is
// kept at a time.
#include <SDL.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "platform/audio/synth.h"
#include "platform/audio/voice_mixer.h"

namespace platform {

// The synthesized effect clips, made away from the window's thread.
struct ClipSet {
  std::vector<std::pair<std::string, std::vector<std::int16_t>>> clips;
  static ClipSet synthesizeAll();
  std::size_t bytes() const;
};

// The device's sample rate; music is made at half of it.
inline constexpr int kAudioRate = 44100;

class SdlAudio final : public engine::Audio {
public:
  // The sound device, or null (with one line on `err`) when there is none.
  // It plays nothing until its clips are loaded.
  static std::unique_ptr<SdlAudio> open(std::ostream& err);
  void load(ClipSet clips);
  // Holds every sound where it is (the window went to the background).
  void setPaused(bool paused);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void playOneShot(std::string_view clip, float volumeScale = 1.0f, float pitch = 1.0f) override;
  void startMusic(std::string_view clip) override;
  void stopMusic() override;
  const std::string& music() const override { return music_; }
  void setMuted(engine::AudioChannel channel, bool muted) override;
  bool muted(engine::AudioChannel channel) const override;

  // Sound memory held now: the effects and the music loop in use.
  std::size_t bytes() const;
  // Waits until the music asked for is made and playing (tests).
  void awaitMusic();

private:
  struct Clip {
    std::string name;
    std::vector<std::int16_t> samples;
  };
  // The mixer runs on SDL's audio thread: every change to it is made
  // under the device's lock.
  class Locked {
  public:
    explicit Locked(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~Locked() { SDL_UnlockAudioDevice(d_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_AudioDeviceID d_;
  };
  explicit SdlAudio(SDL_AudioDeviceID device) : device_(device) {}
  static void fill(void* self, Uint8* stream, int bytes);
  const Clip* find(std::string_view name) const;
  int musicVolume() const;
  // Makes `clip`'s loop on the music maker and starts it when done.
  void makeMusic(const std::string& clip);
  // Stops the music and lets its loop go; `wanted` is the loop asked for next.
  void dropMusic(const std::string& wanted);

  SDL_AudioDeviceID device_;
  VoiceMixer mixer_;
  std::vector<std::unique_ptr<Clip>> clips_; // each stays where it is while voices play it
  std::string music_;
  bool musicMuted_ = false, effectsMuted_ = false, loaded_ = false;
  // The loop playing and the phrase chain the mixer reads; changed only
  // under the device's lock. `wanted_` (also under it) is the loop asked
  // for last: a maker whose loop is no longer wanted drops it.
  MusicLoop loop_;
  std::vector<std::span<const std::int16_t>> chain_;
  std::string wanted_;
  std::thread maker_;
};

} // namespace platform
