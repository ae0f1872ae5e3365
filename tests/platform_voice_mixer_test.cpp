// The game's mixer: music loops, effects play once over each other, the
// oldest effect gives way when every voice is busy, volumes and clipping.
#include "platform/audio/voice_mixer.h"

#include "platform/audio/sdl_audio.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using platform::VoiceMixer;
using testing::ElementsAre;

constexpr int kFull = VoiceMixer::kFullVolume;

std::vector<std::int16_t> mixed(VoiceMixer& m, std::size_t n) {
  std::vector<std::int16_t> out(n);
  m.mix(out);
  return out;
}

TEST(VoiceMixer, MusicLoopsAndAnEffectPlaysOnceOverIt) {
  const std::vector<std::int16_t> music{100, 200, 300};
  const std::vector<std::int16_t> hit{1000, 1000};
  VoiceMixer m;
  m.startMusic(music, kFull);
  m.playEffect(hit, kFull / 2);
  EXPECT_THAT(mixed(m, 7), ElementsAre(600, 700, 300, 100, 200, 300, 100));
  EXPECT_EQ(m.effectsSounding(), 0);
  m.setMusicVolume(0); // muted music keeps running
  EXPECT_THAT(mixed(m, 2), ElementsAre(0, 0));
  m.setMusicVolume(kFull);
  EXPECT_THAT(mixed(m, 2), ElementsAre(100, 200)); // it went on in silence
  m.stopMusic();
  EXPECT_THAT(mixed(m, 2), ElementsAre(0, 0));
}

TEST(VoiceMixer, WhenEveryVoiceIsBusyTheOldestEffectGivesWay) {
  const std::vector<std::int16_t> first(10, 1), later(10, 10), newest(10, 1000);
  VoiceMixer m;
  m.playEffect(first, kFull);
  for (int i = 2; i < VoiceMixer::kVoices; ++i) m.playEffect(later, kFull);
  EXPECT_EQ(m.effectsSounding(), VoiceMixer::kVoices - 1);
  m.playEffect(newest, kFull); // takes the first one's voice
  EXPECT_EQ(m.effectsSounding(), VoiceMixer::kVoices - 1);
  EXPECT_EQ(mixed(m, 1)[0], 10 * (VoiceMixer::kVoices - 2) + 1000);
}

TEST(VoiceMixer, SumsClipAndSilencedEffectsStayQuiet) {
  const std::vector<std::int16_t> loud(4, 30000), low(4, -30000);
  VoiceMixer m;
  m.playEffect(loud, kFull);
  m.playEffect(loud, kFull);
  EXPECT_EQ(mixed(m, 1)[0], 32767);
  m.silenceEffects();
  EXPECT_EQ(mixed(m, 1)[0], 0);
  m.playEffect(low, kFull);
  m.playEffect(low, kFull);
  EXPECT_EQ(mixed(m, 1)[0], -32768);
  // A long buffer (past the mixer's own block) and an empty clip.
  m.playEffect({}, kFull);
  EXPECT_EQ(mixed(m, 3000).back(), 0);
}

// The device itself on SDL's dummy driver (no sound card here): it opens,
// takes the synthesized clips, plays and closes while its thread mixes.
TEST(SoundDevice, PlaysTheSynthesizedClipsOnSdlsDummyDevice) {
  const testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::ostringstream err;
  auto audio = platform::SdlAudio::open(err);
  ASSERT_NE(audio, nullptr) << err.str();
  const std::size_t effects = platform::ClipSet::synthesizeAll().bytes();
  audio->startMusic("music/sunset"); // asked for before the clips exist
  audio->load(platform::ClipSet::synthesizeAll());
  EXPECT_EQ(audio->music(), "music/sunset");
  audio->awaitMusic();
  const std::size_t withSunset = audio->bytes();
  EXPECT_GT(withSunset, effects + 100'000); // the loop is made and held
  audio->startMusic("music/neon");          // another band: the sunset's loop goes
  audio->awaitMusic();
  EXPECT_EQ(audio->music(), "music/neon");
  EXPECT_LT(audio->bytes(), effects + (withSunset - effects) * 3 / 2);
  audio->playOneShot("brick");
  audio->setMuted(engine::AudioChannel::Effects, true);
  audio->playOneShot("paddle"); // muted: not played
  audio->setPaused(true);
  audio->setPaused(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  audio->stopMusic();
  EXPECT_EQ(audio->music(), "");
  EXPECT_TRUE(audio->muted(engine::AudioChannel::Effects));
  audio.reset();
  EXPECT_EQ(err.str(), "");
}

TEST(VoiceMixer, AVoiceReadsAtItsOwnSpeedBetweenSamplesByStraightLines) {
  const std::vector<std::int16_t> ramp{0, 100, 200, 300, 400, 500, 600, 700};
  VoiceMixer m;
  m.playEffect(ramp, kFull, 2 * platform::VoiceMixer::kUnitSpeed); // an octave up
  EXPECT_THAT(mixed(m, 5), ElementsAre(0, 200, 400, 600, 0));
  m.playEffect(ramp, kFull, platform::VoiceMixer::kUnitSpeed / 2); // an octave down
  EXPECT_THAT(mixed(m, 5), ElementsAre(0, 50, 100, 150, 200));
}

TEST(VoiceMixer, MusicPlaysItsPhrasesInTurnAndRoundAgain) {
  const std::vector<std::int16_t> a{1, 2}, b{10, 20, 30}, none{};
  const std::vector<std::span<const std::int16_t>> chain{a, none, b, a};
  VoiceMixer m;
  m.startMusic(chain, kFull, platform::VoiceMixer::kUnitSpeed);
  EXPECT_THAT(mixed(m, 9), ElementsAre(1, 2, 10, 20, 30, 1, 2, 1, 2));
  EXPECT_THAT(mixed(m, 3), ElementsAre(10, 20, 30));
  const std::vector<std::span<const std::int16_t>> silent{none, none};
  m.startMusic(silent, kFull, platform::VoiceMixer::kUnitSpeed); // nothing to play: silence
  EXPECT_THAT(mixed(m, 2), ElementsAre(0, 0));
}

} // namespace
