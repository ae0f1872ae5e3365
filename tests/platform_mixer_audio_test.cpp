// The game's sounds over its mixer without a device (the browser's way:
// music made at once, samples pulled by whoever plays them), so it runs
// natively and under node alike: what is heard follows what the game asks.
#include "platform/audio/mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using engine::AudioChannel;
using platform::ClipSet;
using platform::MixerAudio;

// The loudest sample of the next `n`.
int peak(MixerAudio& audio, std::size_t n = 4096) {
  std::vector<std::int16_t> out(n);
  audio.mix(out);
  int loudest = 0;
  for (std::int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

// Made once for the suite: every case loads its own copy.
const ClipSet& clips() {
  static const ClipSet set = ClipSet::synthesizeAll();
  return set;
}

class MixedAtOnce : public testing::Test {
protected:
  void SetUp() override { audio_.load(clips()); }
  MixerAudio audio_{MixerAudio::MusicMaking::AtOnce};
};

TEST_F(MixedAtOnce, MusicIsMadeWhenAskedForAndMutingSilencesItWhileItRuns) {
  EXPECT_EQ(peak(audio_), 0);
  audio_.startMusic(engine::clips::MusicLoops[1]);
  EXPECT_EQ(audio_.music(), engine::clips::MusicLoops[1]);
  EXPECT_GT(peak(audio_), 500); // playing already: nothing to wait for
  const std::size_t withSea = audio_.bytes();
  EXPECT_GT(withSea, clips().bytes() + 100'000);

  audio_.setMuted(AudioChannel::Music, true);
  EXPECT_EQ(peak(audio_), 0);
  EXPECT_EQ(audio_.music(), engine::clips::MusicLoops[1]); // muted, still running
  audio_.setMuted(AudioChannel::Music, false);
  EXPECT_GT(peak(audio_), 500);

  audio_.startMusic(engine::clips::MusicLoops[6]); // another band: one loop kept
  EXPECT_LT(audio_.bytes(), withSea * 3 / 2);
  audio_.stopMusic();
  EXPECT_EQ(audio_.music(), "");
  EXPECT_EQ(peak(audio_), 0);
  EXPECT_EQ(audio_.bytes(), clips().bytes());
}

TEST_F(MixedAtOnce, EffectsSoundUnlessMutedAndMutingCutsWhatStillSounds) {
  audio_.playOneShot(engine::clips::Brick);
  EXPECT_GT(peak(audio_, 512), 500);
  audio_.playOneShot(engine::clips::Brick);
  audio_.setMuted(AudioChannel::Effects, true);
  EXPECT_EQ(peak(audio_), 0);
  audio_.playOneShot(engine::clips::Paddle);
  EXPECT_EQ(peak(audio_), 0);
  audio_.setMuted(AudioChannel::Effects, false);
  audio_.playOneShot("no such clip");
  EXPECT_EQ(peak(audio_), 0);
  audio_.playOneShot(engine::clips::Paddle, 1.0f, 2.0f);
  EXPECT_GT(peak(audio_, 512), 500);
}

TEST(MixerAudio, MusicAskedForBeforeTheClipsStartsWhenTheyArrive) {
  MixerAudio audio(MixerAudio::MusicMaking::AtOnce);
  audio.startMusic(engine::clips::MusicLoops[3]);
  EXPECT_EQ(peak(audio), 0);
  audio.load(ClipSet::synthesizeAll());
  EXPECT_EQ(audio.music(), engine::clips::MusicLoops[3]);
  EXPECT_GT(peak(audio), 500);
}

// Made in turns (the browser's way): silent until the last phrase of the
// loop asked for is made, then playing; a band asked for meanwhile drops
// the half-made loop, and stopping leaves nothing waiting.
TEST(MixerAudio, MusicMadeInTurnsPlaysOnceItsLastPhraseIsMade) {
  MixerAudio audio(MixerAudio::MusicMaking::InTurns);
  audio.load(clips());
  audio.startMusic(engine::clips::MusicLoops[4]);
  ASSERT_TRUE(audio.musicWaiting());
  audio.makeMusicTurn();
  EXPECT_TRUE(audio.musicWaiting());
  EXPECT_EQ(peak(audio), 0);
  audio.startMusic(engine::clips::MusicLoops[5]); // another band, half-way
  int turns = 0;
  for (; audio.musicWaiting() && turns < 100; ++turns) {
    EXPECT_EQ(peak(audio, 64), 0);
    audio.makeMusicTurn();
  }
  EXPECT_GT(turns, 1);
  EXPECT_EQ(audio.music(), engine::clips::MusicLoops[5]);
  EXPECT_GT(peak(audio), 500);
  // The same loop as made in one go.
  EXPECT_EQ(
      audio.bytes() - clips().bytes(),
      platform::synthesizeMusic(engine::clips::MusicLoops[5], platform::kAudioRate / 2).bytes());

  audio.startMusic(engine::clips::MusicLoops[6]);
  audio.makeMusicTurn();
  audio.stopMusic();
  EXPECT_FALSE(audio.musicWaiting());
  EXPECT_EQ(peak(audio), 0);
}

} // namespace
