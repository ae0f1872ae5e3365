#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/audio/synth.h"

namespace platform {
namespace {

constexpr int kRate = kAudioRate;
constexpr int kMusicVolume = VoiceMixer::kFullVolume * 55 / 100;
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

std::size_t ClipSet::bytes() const {
  std::size_t n = 0;
  for (const auto& [name, samples] : clips) n += samples.size() * sizeof(std::int16_t);
  return n;
}

std::unique_ptr<SdlAudio> SdlAudio::open(std::ostream& err) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err << "Sound: no audio system (" << SDL_GetError() << "); playing silently\n";
    return nullptr;
  }
  // Mono (SDL spreads it over the speakers): half the memory for the
  // music. 512 frames: about 12 ms from a hit to its sound.
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::fill;
  std::unique_ptr<SdlAudio> a(new SdlAudio(0));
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
  static_cast<SdlAudio*>(self)->mixer_.mix(
      {out, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
}

void SdlAudio::load(ClipSet clips) {
  for (auto& [name, samples] : clips.clips) {
    auto clip = std::make_unique<Clip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clips_.push_back(std::move(clip));
  }
  loaded_ = true;
  // Music asked for before the clips were made starts now.
  if (!music_.empty()) makeMusic(music_);
}

SdlAudio::~SdlAudio() {
  if (maker_.joinable()) maker_.join();
  SDL_CloseAudioDevice(device_); // stops the audio thread before the clips go
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlAudio::Clip* SdlAudio::find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c.get();
  return nullptr;
}

void SdlAudio::playOneShot(std::string_view clip, float volumeScale, float pitch) {
  if (effectsMuted_) return;
  const Clip* c = find(clip);
  if (!c) return;
  const float v = std::clamp(volumeScale, 0.0f, 1.0f) * kEffectsVolume;
  const auto speed = static_cast<std::uint32_t>(
      std::lround(std::clamp(pitch, 0.25f, 4.0f) * static_cast<float>(VoiceMixer::kUnitSpeed)));
  const Locked lock(device_);
  mixer_.playEffect(c->samples, static_cast<int>(std::lround(v * VoiceMixer::kFullVolume)), speed);
}

void SdlAudio::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

int SdlAudio::musicVolume() const { return musicMuted_ ? 0 : kMusicVolume; }

void SdlAudio::startMusic(std::string_view clip) {
  if (music_ == clip) return;
  music_ = clip;
  if (loaded_) makeMusic(music_);
}

void SdlAudio::dropMusic(const std::string& wanted) {
  MusicLoop old;
  {
    const Locked lock(device_);
    mixer_.stopMusic();
    chain_.clear();
    old = std::move(loop_);
    loop_ = {};
    wanted_ = wanted;
  }
  // The old loop's memory goes here, outside the device's lock.
}

void SdlAudio::makeMusic(const std::string& clip) {
  // One loop at a time: the old one goes before the new one is made (the
  // band changed; a moment of silence between songs is what a player
  // expects).
  dropMusic(clip);
  if (maker_.joinable()) maker_.join();
  maker_ = std::thread([this, clip] {
    MusicLoop loop = synthesizeMusic(clip, kRate / 2);
    std::vector<std::span<const std::int16_t>> chain;
    for (int i : loop.order) chain.emplace_back(loop.phrases[static_cast<std::size_t>(i)]);
    const Locked lock(device_);
    if (wanted_ != clip) return; // asked for another meanwhile
    loop_ = std::move(loop);
    chain_ = std::move(chain);
    // Moving the vectors keeps their buffers, so the spans still show them.
    mixer_.startMusic(chain_, musicVolume(),
                      VoiceMixer::kUnitSpeed * static_cast<std::uint32_t>(loop_.sampleRate) /
                          static_cast<std::uint32_t>(kRate));
  });
}

void SdlAudio::awaitMusic() {
  if (maker_.joinable()) maker_.join();
}

void SdlAudio::stopMusic() {
  music_.clear();
  dropMusic({});
}

std::size_t SdlAudio::bytes() const {
  std::size_t n = 0;
  for (const auto& c : clips_) n += c->samples.size() * sizeof(std::int16_t);
  const Locked lock(device_);
  return n + loop_.bytes();
}

void SdlAudio::setMuted(engine::AudioChannel channel, bool muted) {
  const Locked lock(device_);
  if (channel == engine::AudioChannel::Music) {
    musicMuted_ = muted;
    mixer_.setMusicVolume(musicVolume());
    return;
  }
  effectsMuted_ = muted;
  // What is still sounding goes quiet too; new effects set their own volume.
  if (muted) mixer_.silenceEffects();
}

bool SdlAudio::muted(engine::AudioChannel channel) const {
  return channel == engine::AudioChannel::Music ? musicMuted_ : effectsMuted_;
}

} // namespace platform
