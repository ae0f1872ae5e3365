// The sound controller in the level: effects at their volumes only while
// the stored switch has them on, and the music started, muted while the
// stored music switch is off.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "levels/keys.h"
#include "play_game.h"
#include "ui/sound_manager.h"

namespace {

using play_test::PlayGame;

engine::NullAudio& audioOf(PlayGame& g) {
  return static_cast<engine::NullAudio&>(*g.rt.services().audio);
}

struct EffectCase {
  const char* name;
  void (SoundManager::*effect)();
  std::string_view clip;
  float volume;
};

TEST(UiSound, EffectsPlayTheirClipAtTheirVolume) {
  const EffectCase cases[] = {
      {"paddle", &SoundManager::PaddleSound, engine::clips::Paddle, 0.7f},
      {"brick", &SoundManager::BrickSound, engine::clips::Brick, 0.5f},
      {"bonus", &SoundManager::BonusSound, engine::clips::Bonus, 1.0f},
      {"lose", &SoundManager::PlayLoseSound, engine::clips::Lose, 1.0f},
  };
  PlayGame g;
  g.load();
  SoundManager& sound = *SoundManager::Instance;
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = audioOf(g).heard;
    (sound.*c.effect)();
    EXPECT_EQ(audioOf(g).heard, before + 1);
    EXPECT_EQ(audioOf(g).lastClip, c.clip);
    EXPECT_FLOAT_EQ(audioOf(g).lastVolume, c.volume);
  }
}

TEST(UiSound, StoredSwitchesSilenceEffectsAndMuteTheMusic) {
  PlayGame g;
  keys::SoundOn.set(*g.store, 1); // 1 = effects off
  keys::MusicOn.set(*g.store, 1); // 1 = music off
  g.load();
  SoundManager& sound = *SoundManager::Instance;
  EXPECT_FALSE(sound._soundEfxOnOff);
  sound.BrickSound();
  EXPECT_EQ(audioOf(g).heard, 0);
  EXPECT_EQ(audioOf(g).music(), engine::clips::Music);
  EXPECT_TRUE(audioOf(g).muted(engine::AudioChannel::Music));
}

TEST(UiSound, MusicPlaysByDefault) {
  PlayGame g;
  g.load();
  EXPECT_TRUE(SoundManager::Instance->_soundEfxOnOff);
  EXPECT_EQ(audioOf(g).music(), engine::clips::Music);
  EXPECT_FALSE(audioOf(g).muted(engine::AudioChannel::Music));
}

} // namespace
