#include "platform/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/synth.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 16;
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 55 / 100;
constexpr float kEffectsVolume = 0.85f;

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

ClipSet ClipSet::synthesizeAll() {
  ClipSet set;
  for (std::string_view name : clipNames())
    set.clips.emplace_back(std::string(name), synthesize(name, kRate));
  return set;
}

std::unique_ptr<SdlAudio> SdlAudio::open(std::ostream& err) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err << "Sound: no audio system (" << SDL_GetError() << "); playing silently\n";
    return nullptr;
  }
  // Mono (SDL spreads it over the speakers): half the memory for the
  // music. 512 frames: about 12 ms from a hit to its sound.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
    err << "Sound: no audio device (" << Mix_GetError() << "); playing silently\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  Mix_GroupChannels(1, kChannels - 1, kEffectsGroup);
  return a;
}

void SdlAudio::load(ClipSet clips) {
  for (auto& [name, samples] : clips.clips) {
    auto clip = std::make_unique<Clip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()),
                          static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
    if (clip->chunk) clips_.push_back(std::move(clip));
  }
  // Music asked for before the clips were made starts now.
  if (!music_.empty()) {
    const std::string wanted = music_;
    music_.clear();
    startMusic(wanted);
  }
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& c : clips_) Mix_FreeChunk(c->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c->chunk;
  return nullptr;
}

void SdlAudio::playOneShot(std::string_view clip, float volumeScale) {
  if (effectsMuted_) return;
  Mix_Chunk* chunk = find(clip);
  if (!chunk) return;
  int ch = Mix_GroupAvailable(kEffectsGroup);
  if (ch < 0) ch = Mix_GroupOldest(kEffectsGroup); // all busy: the oldest gives way
  if (ch < 0) return;
  const float v = std::clamp(volumeScale, 0.0f, 1.0f) * kEffectsVolume;
  Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  Mix_PlayChannel(ch, chunk, 0);
}

void SdlAudio::setPaused(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void SdlAudio::applyMusicVolume() { Mix_Volume(kMusicChannel, musicMuted_ ? 0 : kMusicVolume); }

void SdlAudio::startMusic(std::string_view clip) {
  if (music_ == clip && Mix_Playing(kMusicChannel)) return;
  Mix_Chunk* chunk = find(clip);
  music_ = clip;
  if (!chunk) return;
  applyMusicVolume();
  Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudio::stopMusic() {
  music_.clear();
  Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::setMuted(engine::AudioChannel channel, bool muted) {
  if (channel == engine::AudioChannel::Music) {
    musicMuted_ = muted;
    applyMusicVolume();
    return;
  }
  effectsMuted_ = muted;
  // What is still sounding goes quiet too; new effects set their own volume.
  if (muted)
    for (int ch = 1; ch < kChannels; ++ch) Mix_Volume(ch, 0);
}

bool SdlAudio::muted(engine::AudioChannel channel) const {
  return channel == engine::AudioChannel::Music ? musicMuted_ : effectsMuted_;
}

} // namespace platform
