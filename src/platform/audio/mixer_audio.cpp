#include "platform/audio/mixer_audio.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kMusicVolume = VoiceMixer::kFullVolume * 55 / 100;
constexpr float kEffectsVolume = 0.85f;

} // namespace

ClipSet ClipSet::synthesizeAll() {
  ClipSet set;
  for (std::string_view name : clipNames())
    set.clips.emplace_back(std::string(name), synthesize(name, kAudioRate));
  return set;
}

std::size_t ClipSet::bytes() const {
  std::size_t n = 0;
  for (const auto& [name, samples] : clips) n += samples.size() * sizeof(std::int16_t);
  return n;
}

MixerAudio::~MixerAudio() { awaitMusic(); }

void MixerAudio::load(ClipSet clips) {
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

const MixerAudio::Clip* MixerAudio::find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c.get();
  return nullptr;
}

void MixerAudio::playOneShot(std::string_view clip, float volumeScale, float pitch) {
  if (effectsMuted_) return;
  const Clip* c = find(clip);
  if (!c) return;
  const float v = std::clamp(volumeScale, 0.0f, 1.0f) * kEffectsVolume;
  const auto speed = static_cast<std::uint32_t>(
      std::lround(std::clamp(pitch, 0.25f, 4.0f) * static_cast<float>(VoiceMixer::kUnitSpeed)));
  const Locked lock(*this);
  mixer_.playEffect(c->samples, static_cast<int>(std::lround(v * VoiceMixer::kFullVolume)), speed);
}

int MixerAudio::musicVolume() const { return musicMuted_ ? 0 : kMusicVolume; }

void MixerAudio::startMusic(std::string_view clip) {
  if (music_ == clip) return;
  music_ = clip;
  if (loaded_) makeMusic(music_);
}

void MixerAudio::dropMusic(const std::string& wanted) {
  MusicLoop old;
  {
    const Locked lock(*this);
    mixer_.stopMusic();
    chain_.clear();
    old = std::move(loop_);
    loop_ = {};
    wanted_ = wanted;
  }
  turns_.reset();
  // The old loop's memory goes here, outside the device's lock.
}

void MixerAudio::makeMusic(const std::string& clip) {
  // One loop at a time: the old one goes before the new one is made (the
  // band changed; a moment of silence between songs is what a player
  // expects).
  dropMusic(clip);
  if (maker_.joinable()) maker_.join();
  if (making_ == MusicMaking::AtOnce) {
    playLoop(clip, synthesizeMusic(clip, kAudioRate / 2));
    return;
  }
  if (making_ == MusicMaking::InTurns) {
    turns_.emplace(clip, kAudioRate / 2);
    wantsTurns();
    return;
  }
  maker_ = std::thread([this, clip] { playLoop(clip, synthesizeMusic(clip, kAudioRate / 2)); });
}

void MixerAudio::playLoop(const std::string& clip, MusicLoop loop) {
  std::vector<std::span<const std::int16_t>> chain;
  for (int i : loop.order) chain.emplace_back(loop.phrases[static_cast<std::size_t>(i)]);
  const Locked lock(*this);
  if (wanted_ != clip) return; // asked for another meanwhile
  loop_ = std::move(loop);
  chain_ = std::move(chain);
  // Moving the vectors keeps their buffers, so the spans still show them.
  mixer_.startMusic(chain_, musicVolume(),
                    VoiceMixer::kUnitSpeed * static_cast<std::uint32_t>(loop_.sampleRate) /
                        static_cast<std::uint32_t>(kAudioRate));
}

void MixerAudio::makeMusicTurn() {
  if (!turns_) return;
  turns_->makePhrase();
  if (!turns_->done()) {
    wantsTurns();
    return;
  }
  MusicLoop loop = turns_->take();
  turns_.reset();
  playLoop(wanted_, std::move(loop));
}

void MixerAudio::awaitMusic() {
  if (maker_.joinable()) maker_.join();
  while (turns_) makeMusicTurn();
}

void MixerAudio::stopMusic() {
  music_.clear();
  dropMusic({});
}

std::size_t MixerAudio::bytes() const {
  std::size_t n = 0;
  for (const auto& c : clips_) n += c->samples.size() * sizeof(std::int16_t);
  const Locked lock(*this);
  return n + loop_.bytes();
}

void MixerAudio::setMuted(engine::AudioChannel channel, bool muted) {
  const Locked lock(*this);
  if (channel == engine::AudioChannel::Music) {
    musicMuted_ = muted;
    mixer_.setMusicVolume(musicVolume());
    return;
  }
  effectsMuted_ = muted;
  // What is still sounding goes quiet too; new effects set their own volume.
  if (muted) mixer_.silenceEffects();
}

bool MixerAudio::muted(engine::AudioChannel channel) const {
  return channel == engine::AudioChannel::Music ? musicMuted_ : effectsMuted_;
}

} // namespace platform
