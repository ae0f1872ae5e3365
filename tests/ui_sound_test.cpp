// The sound controller in the level: effects at their volumes only while
// the stored switch has them on, the music started once and muted while
// the stored music switch is off, and the two switches with their faces.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/audio.h"
#include "levels/keys.h"
#include "play_game.h"
#include "ui/sound_manager.h"

namespace {

using play_test::PlayGame;

// The cast is unchecked and fits only the game's usual NullAudio. Tests that call countAudio()
// must use the reference it returns instead.
engine::NullAudio& audioOf(PlayGame& g) {
  return static_cast<engine::NullAudio&>(*g.rt.services().audio);
}

struct EffectCase {
  const char* name;
  // A pointer to the method lets one loop call each effect on the same controller.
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
    // Counted anew for each case, so every effect has to add exactly one sound of its own.
    const int before = audioOf(g).heard;
    (sound.*c.effect)();
    EXPECT_EQ(audioOf(g).heard, before + 1);
    EXPECT_EQ(audioOf(g).lastClip, c.clip);
    EXPECT_FLOAT_EQ(audioOf(g).lastVolume, c.volume);
  }
}

// The switches are stored before load(), so the controller starts with both off. The music is
// still started and only muted, which is why its clip is expected here.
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

// An audio backend that also counts how often the music was started.
class CountingAudio final : public engine::Audio {
public:
  void playOneShot(std::string_view clip, float volume) override {
    inner.playOneShot(clip, volume);
  }
  // Counts every request, even one for the track already playing; music() alone could not show
  // such a restart.
  void startMusic(std::string_view clip) override {
    ++musicStarts;
    inner.startMusic(clip);
  }
  void stopMusic() override { inner.stopMusic(); }
  const std::string& music() const override { return inner.music(); }
  void setMuted(engine::AudioChannel c, bool muted) override { inner.setMuted(c, muted); }
  bool muted(engine::AudioChannel c) const override { return inner.muted(c); }

  // Does the real bookkeeping, so clips and mutes read the same as with a plain NullAudio.
  engine::NullAudio inner;
  int musicStarts = 0;
};

// Has to be called before load(), or the scene's first music start goes to the old backend. The
// reference outlives the move, because moving a unique_ptr leaves the object itself where it is.
CountingAudio& countAudio(PlayGame& g) {
  auto audio = std::make_unique<CountingAudio>();
  CountingAudio& counting = *audio;
  g.rt.services().audio = std::move(audio);
  return counting;
}

// Follows the button and its Image without a check, so both must exist.
engine::SpriteId faceOf(const engine::Ref<engine::Button>& button) {
  return button->gameObject().get<engine::Image>()->sprite;
}

// Covers sounds made by the game itself, two clicks and a brick hit, not by direct calls. Effects
// stored as off are held back without muting the channel, unlike the live switch in the next test,
// which mutes it.
TEST(UiSound, StoredEffectsOffSilenceEveryEffectWithoutMutingTheSource) {
  PlayGame g;
  keys::SoundOn.set(*g.store, 1);
  g.load();
  g.play();
  ASSERT_TRUE(g.press("PauseButton")); // a click
  ASSERT_TRUE(g.press("ResumeButton"));
  engine::GameObject* brick = g.brickOfKind(TypeBrick::blue);
  ASSERT_NE(brick, nullptr);
  g.hit(*brick);
  EXPECT_EQ(audioOf(g).heard, 0);
  EXPECT_FALSE(audioOf(g).muted(engine::AudioChannel::Effects));
}

// SoundOnOff() returns the new state, true for on, while the store holds the opposite sense, 1 for
// off. Flag, store and channel have to change together in both directions.
TEST(UiSound, EffectsSwitchTwiceRestoresEverything) {
  PlayGame g;
  g.load();
  g.frames(1);
  SoundManager& sound = *SoundManager::Instance;
  EXPECT_FALSE(sound.SoundOnOff());
  EXPECT_EQ(keys::SoundOn.get(*g.store), 1);
  EXPECT_FALSE(sound._soundEfxOnOff);
  EXPECT_TRUE(audioOf(g).muted(engine::AudioChannel::Effects));
  sound.PlaySound();
  EXPECT_EQ(audioOf(g).heard, 0);

  EXPECT_TRUE(sound.SoundOnOff());
  EXPECT_EQ(keys::SoundOn.get(*g.store), 0);
  EXPECT_TRUE(sound._soundEfxOnOff);
  EXPECT_FALSE(audioOf(g).muted(engine::AudioChannel::Effects));
  // The count was still 0 after the silent call, so this one sound shows that the effects are
  // back.
  sound.PlaySound();
  EXPECT_EQ(audioOf(g).heard, 1);
}

// Switching off mutes the channel and leaves the track running, so switching on need not start it
// again. The single start counted at the end proves it.
TEST(UiSound, MusicSwitchOnlyMutesTheTrackThatKeepsPlaying) {
  PlayGame g;
  CountingAudio& audio = countAudio(g);
  g.load();
  g.frames(1);
  SoundManager& sound = *SoundManager::Instance;
  EXPECT_FALSE(sound.MusicOnOff());
  EXPECT_EQ(keys::MusicOn.get(*g.store), 1);
  EXPECT_TRUE(audio.muted(engine::AudioChannel::Music));
  EXPECT_EQ(audio.music(), engine::clips::Music);
  EXPECT_TRUE(sound.MusicOnOff());
  EXPECT_EQ(keys::MusicOn.get(*g.store), 0);
  EXPECT_FALSE(audio.muted(engine::AudioChannel::Music));
  EXPECT_EQ(audio.music(), engine::clips::Music);
  EXPECT_EQ(audio.musicStarts, 1);
  EXPECT_FALSE(audio.muted(engine::AudioChannel::Effects)); // the effects are not touched
}

// The first controller outlives the scene change and stays the Instance. If the newcomer took over
// or started its own track, the handle comparison or the count of one start would fail.
TEST(UiSound, ASceneWithItsOwnControllerKeepsTheFirstAndItsMusic) {
  PlayGame g;
  CountingAudio& audio = countAudio(g);
  g.load();
  g.frames(1);
  // Kept as a handle, so the comparison after the load goes through the original object.
  const engine::ObjRef first = SoundManager::Instance->gameObject().handle();
  g.rt.loadScene("Game"); // the scene brings a controller of its own
  g.frames(2);
  EXPECT_EQ(SoundManager::Instance.get(), first->get<SoundManager>());
  EXPECT_EQ(audio.musicStarts, 1);
  EXPECT_EQ(audio.music(), engine::clips::Music);
  EXPECT_FALSE(audio.muted(engine::AudioChannel::Music));
}

struct FaceCase {
  int soundOn, musicOn; // stored switches, 1 = off
  friend void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << "sound " << c.soundOn << " music " << c.musicOn;
  }
};

class UiSoundFaces : public testing::TestWithParam<FaceCase> {};

// The stored value picks the face at the start. One tap must flip face and store, and a second
// must bring both back, from each of the four combinations.
TEST_P(UiSoundFaces, SwitchFacesFollowTheStoreAndComeBackAfterTwoTaps) {
  const FaceCase& c = GetParam();
  PlayGame g;
  keys::SoundOn.set(*g.store, c.soundOn);
  keys::MusicOn.set(*g.store, c.musicOn);
  g.load();
  g.frames(1);
  const UiManager& ui = g.ui();
  // 1 means off, so a nonzero value selects the off face.
  const engine::SpriteId sound = c.soundOn ? ui._soundOff : ui._soundOn;
  const engine::SpriteId music = c.musicOn ? ui._musicOff : ui._musicOn;
  EXPECT_EQ(faceOf(ui._soundButton), sound);
  EXPECT_EQ(faceOf(ui._musicButton), music);

  ASSERT_TRUE(g.press("SoundButton"));
  ASSERT_TRUE(g.press("MusicButton"));
  EXPECT_EQ(faceOf(ui._soundButton), c.soundOn ? ui._soundOn : ui._soundOff);
  EXPECT_EQ(faceOf(ui._musicButton), c.musicOn ? ui._musicOn : ui._musicOff);
  // 1 - x turns a stored 0 into 1 and a 1 into 0.
  EXPECT_EQ(keys::SoundOn.get(*g.store), 1 - c.soundOn);
  EXPECT_EQ(keys::MusicOn.get(*g.store), 1 - c.musicOn);

  ASSERT_TRUE(g.press("SoundButton"));
  ASSERT_TRUE(g.press("MusicButton"));
  EXPECT_EQ(faceOf(ui._soundButton), sound);
  EXPECT_EQ(faceOf(ui._musicButton), music);
  EXPECT_EQ(keys::SoundOn.get(*g.store), c.soundOn);
  EXPECT_EQ(keys::MusicOn.get(*g.store), c.musicOn);
  EXPECT_EQ(audioOf(g).heard, 0); // the switches play no click
}

INSTANTIATE_TEST_SUITE_P(Ui, UiSoundFaces,
                         testing::Values(FaceCase{0, 0}, FaceCase{1, 0}, FaceCase{0, 1},
                                         FaceCase{1, 1}),
                         [](const auto& info) {
                           // Gives names such as sound1music0, made only of letters and digits as
                           // gtest requires.
                           return "sound" + std::to_string(info.param.soundOn) + "music" +
                                  std::to_string(info.param.musicOn);
                         });

// With no controller to ask, a tap must leave both the face and the stored switch alone; the store
// still reads 0, its default.
TEST(UiSound, WithoutTheControllerTheSwitchesKeepTheirFaces) {
  PlayGame g;
  g.load();
  g.frames(1);
  SoundManager::Instance->gameObject().destroy();
  // The frame lets the destruction take effect, so that Instance reads as empty below.
  g.frames(1);
  ASSERT_FALSE(SoundManager::Instance);
  const UiManager& ui = g.ui();
  const engine::SpriteId face = faceOf(ui._soundButton);
  ASSERT_TRUE(g.press("SoundButton"));
  EXPECT_EQ(faceOf(ui._soundButton), face);
  EXPECT_EQ(keys::SoundOn.get(*g.store), 0);
}

} // namespace
