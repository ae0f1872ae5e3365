#pragma once
// The game's sounds over its own mixer, whichever device plays them (SDL's
// on the desktop, Web Audio in the browser): voice 0 loops the music, the
// others play the effects over each other. The device pulls the samples
// with mix(). One that pulls from a thread of its own (the desktop's)
// guards every change to the mixer with its lock, and has a band's music
// loop made on a thread too; without threads (the browser) it is made at
// once, when asked for. Only one loop is kept at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// The devices' sample rate; music is made at half of it.
inline constexpr int kAudioRate = 44100;

class MixerAudio : public engine::Audio {
public:
  enum class MusicMaking { OnAThread, InTurns, AtOnce };

  // Plays nothing until its clips are loaded.
  explicit MixerAudio(MusicMaking making) : making_(making) {}
  // Waits for a loop being made. A device that locks must call awaitMusic()
  // in its own destructor, before it goes.
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void load(ClipSet clips);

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

  // The device's side: the next samples of every voice (under its lock).
  void mix(std::span<std::int16_t> out) { mixer_.mix(out); }
  // In turns: makes the next phrase of the loop asked for; the last one
  // starts it playing.
  void makeMusicTurn();
  bool musicWaiting() const { return turns_.has_value(); }

protected:
  // Held around every change to the mixer; nothing to hold by default.
  virtual void lockDevice() const {}
  virtual void unlockDevice() const {}
  // In turns: a loop waits for its phrases (the device gives it turns).
  virtual void wantsTurns() {}

private:
  struct Clip {
    std::string name;
    std::vector<std::int16_t> samples;
  };
  class Locked {
  public:
    explicit Locked(const MixerAudio& a) : a_(a) { a_.lockDevice(); }
    ~Locked() { a_.unlockDevice(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    const MixerAudio& a_;
  };
  const Clip* find(std::string_view name) const;
  int musicVolume() const;
  // Makes `clip`'s loop and starts it when done.
  void makeMusic(const std::string& clip);
  // The loop made for `clip` starts playing, unless another was asked for
  // meanwhile (under the lock).
  void playLoop(const std::string& clip, MusicLoop loop);
  // Stops the music and lets its loop go; `wanted` is the loop asked for next.
  void dropMusic(const std::string& wanted);

  MusicMaking making_;
  VoiceMixer mixer_;
  std::vector<std::unique_ptr<Clip>> clips_; // each stays where it is while voices play it
  std::string music_;
  bool musicMuted_ = false, effectsMuted_ = false, loaded_ = false;
  // The loop playing and the phrase chain the mixer reads; changed only
  // under the lock. `wanted_` (also under it) is the loop asked for last:
  // a maker whose loop is no longer wanted drops it.
  MusicLoop loop_;
  std::vector<std::span<const std::int16_t>> chain_;
  std::string wanted_;
  std::thread maker_;
  std::optional<MusicMaker> turns_; // in turns: the loop being made, for wanted_
};

} // namespace platform
