#pragma once
// Sound through SDL's audio device: the game's mixer (mixer_audio.h) pulled
// by SDL's audio thread, every change to it made under the device's lock.
// The effects are synthesized when the device opens; a band's music loop
// when it is asked for, away from the window's thread.
#include <SDL.h>

#include <iosfwd>
#include <memory>

#include "platform/audio/mixer_audio.h"

namespace platform {

class SdlAudio final : public MixerAudio {
public:
  // The sound device, or null (with one line on `err`) when there is none.
  // It plays nothing until its clips are loaded.
  static std::unique_ptr<SdlAudio> open(std::ostream& err);
  // Holds every sound where it is (the window went to the background).
  void setPaused(bool paused);
  ~SdlAudio() override;

private:
  SdlAudio() : MixerAudio(MusicMaking::OnAThread) {}
  static void fill(void* self, Uint8* stream, int bytes);
  void lockDevice() const override { SDL_LockAudioDevice(device_); }
  void unlockDevice() const override { SDL_UnlockAudioDevice(device_); }

  SDL_AudioDeviceID device_ = 0;
};

} // namespace platform
