#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <ostream>

namespace platform {
namespace {

void alsaSilent(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints about a missing sound card; we say it in
// one line. Its handler is set in the library SDL is about to load.
void quietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* lib = dlopen("libasound.so.2", RTLD_LAZY);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(alsaSilent);
}

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::ostream& err) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err << "Sound: no audio system (" << SDL_GetError() << "); playing silently\n";
    return nullptr;
  }
  // Mono (SDL spreads it over the speakers): half the memory for the
  // music. 512 frames: about 12 ms from a hit to its sound.
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::fill;
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  want.userdata = a.get();
  a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (a->device_ == 0) {
    err << "Sound: no audio device (" << SDL_GetError() << "); playing silently\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(a->device_, 0);
  return a;
}

void SdlAudio::fill(void* self, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  static_cast<SdlAudio*>(self)->mix({out, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
}

SdlAudio::~SdlAudio() {
  awaitMusic();                  // the music maker takes the device's lock
  SDL_CloseAudioDevice(device_); // stops the audio thread before the clips go
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

} // namespace platform
