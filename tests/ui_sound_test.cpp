// The sound controller in the level: effects at their volumes only while
// the stored switch has them on, the music started once and muted while
// the stored music switch is off, and the two switches with their faces.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "front_door.h"
#include "levels/keys.h"
#include "play_game.h"
#include "ui/sound_manager.h"

namespace {

using play_test::PlayGame;

// The cast is unchecked, so this holds only while the game still has a NullAudio as its backend.
// After countAudio has put a CountingAudio in its place, use the reference that countAudio returns
// instead.
engine::NullAudio& audioOf(PlayGame& g) {
  return static_cast<engine::NullAudio&>(*g.rt.services().audio);
}

// The effect is a pointer to a member function, so one loop can call the four differently named
// methods on the same controller.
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
    // The count runs on through the whole game, so each case compares with the count just before
    // its own call.
    const int before = audioOf(g).heard;
    (sound.*c.effect)();
    EXPECT_EQ(audioOf(g).heard, before + 1);
    EXPECT_EQ(audioOf(g).lastClip, c.clip);
    EXPECT_FLOAT_EQ(audioOf(g).lastVolume, c.volume);
  }
}

TEST(UiSound, EachBrickKindHasItsVoiceAndHardBricksRingLowerAsTheyStepDown) {
  struct Voice {
    TypeBrick kind;
    std::string_view clip;
  };
  // The order matters: the pitches of the hard bricks are collected in table order and compared as
  // gold, silver, bronze further down.
  const Voice voices[] = {
      {TypeBrick::blue, engine::clips::Brick},       {TypeBrick::purple, engine::clips::Brick},
      {TypeBrick::other, engine::clips::Brick},      {TypeBrick::gold, engine::clips::HardBrick},
      {TypeBrick::silver, engine::clips::HardBrick}, {TypeBrick::bronze, engine::clips::HardBrick},
      {TypeBrick::block, engine::clips::Block}};
  PlayGame g;
  g.load();
  SoundManager& sound = *SoundManager::Instance;
  std::vector<float> ring;
  for (const Voice& v : voices) {
    SCOPED_TRACE(static_cast<int>(v.kind));
    g.run(1.0f); // apart: no run of quick hits
    sound.BrickSound(v.kind);
    EXPECT_EQ(audioOf(g).lastClip, v.clip);
    if (v.clip == engine::clips::HardBrick) {
      ring.push_back(audioOf(g).lastPitch);
    } else if (v.clip == engine::clips::Brick) {
      EXPECT_FLOAT_EQ(audioOf(g).lastPitch, 1.0f);
    }
  }
  ASSERT_EQ(ring.size(), 3u); // gold, then silver, then bronze: each lower
  EXPECT_GT(ring[0], ring[1]);
  EXPECT_GT(ring[1], ring[2]);
}

// A semitone multiplies the pitch by the twelfth root of two, about 1.0595, so the hit at index i
// rings at 2^(i/12): 1.0 for the first, 1.0595 for the second and 2.0 at index 12. Sixteen hits go
// past that point to show that the pitch stays there.
TEST(UiSound, QuickHitsRiseASemitoneEachUpToAnOctaveAndAPauseStartsAgain) {
  PlayGame g;
  g.load();
  SoundManager& sound = *SoundManager::Instance;
  std::vector<float> pitches;
  for (int i = 0; i < 16; ++i) {
    sound.BrickSound(TypeBrick::blue);
    pitches.push_back(audioOf(g).lastPitch);
    // The hits must follow each other within kRunGapSeconds to count as one run.
    g.run(0.1f);
  }
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_NEAR(pitches[1], 1.0595f, 1e-3f);
  // The strict rise is checked only up to index 12, since from there on neighbouring pitches are
  // equal.
  for (std::size_t i = 1; i <= 12; ++i) EXPECT_GT(pitches[i], pitches[i - 1]);
  EXPECT_FLOAT_EQ(pitches[12], 2.0f);
  EXPECT_FLOAT_EQ(pitches[15], 2.0f); // it stops at an octave
  // Just over the allowed gap, so the next hit begins a new run.
  g.run(SoundManager::kRunGapSeconds + 0.1);
  sound.BrickSound(TypeBrick::gold);
  // A hard brick has a base pitch of its own, so the gold hit after a pause serves as the measure
  // for the later ones rather than 1.0.
  const float goldAlone = audioOf(g).lastPitch;
  g.run(0.1f);
  sound.BrickSound(TypeBrick::gold); // a run counts hard bricks too
  EXPECT_GT(audioOf(g).lastPitch, goldAlone);
  g.run(SoundManager::kRunGapSeconds + 0.1);
  sound.BrickSound(TypeBrick::gold);
  EXPECT_FLOAT_EQ(audioOf(g).lastPitch, goldAlone);
}

TEST(UiSound, EveryPickupKindHasItsOwnCatchSound) {
  PlayGame g;
  g.load();
  SoundManager& sound = *SoundManager::Instance;
  // A set drops duplicates, so five tags leave five entries only if no two of them share a clip.
  std::set<std::string> clips;
  for (std::string_view tag : {"Star", "SuperStar", "Live", "FireBall", "LargePaddle"}) {
    sound.PickupSound(tag);
    clips.insert(audioOf(g).lastClip);
  }
  EXPECT_EQ(clips.size(), 5u);
  EXPECT_FALSE(clips.count(std::string(engine::clips::Bonus)));
  const int heard = audioOf(g).heard;
  sound.PickupSound("Ball"); // not a pickup
  EXPECT_EQ(audioOf(g).heard, heard);
}

// The cases fit bands of twenty levels: 20 and 21 lie on either side of an edge, and 45 falls in
// the third band. Eight loops then last to level 160, and 161 comes round to the first loop again,
// as (161 - 1) / 20 = 8 and 8 modulo 8 is 0.
TEST(UiSound, EachBandOfLevelsPlaysItsOwnLoop) {
  struct Band {
    int level;
    std::string_view loop;
  };
  const Band bands[] = {{1, "music/night"},   {20, "music/night"},   {21, "music/sea"},
                        {45, "music/sunset"}, {160, "music/nebula"}, {161, "music/night"}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.level);
    PlayGame g({{161, play_test::quietLevel()}}, b.level);
    g.load();
    EXPECT_EQ(audioOf(g).music(), b.loop);
  }
  std::set<std::string_view> loops(engine::clips::MusicLoops.begin(),
                                   engine::clips::MusicLoops.end());
  EXPECT_EQ(loops.size(), 8u);
}

// The two stored levels lie in different bands, so the loop tells which one was used: level 3
// would give music/night, level 64 gives music/neon.
TEST(UiSound, TheMapPlaysTheSongOfTheBandTheHighestLevelReachedIsIn) {
  front_door::FrontDoor d(100);
  keys::CurrentLevel.set(*d.store, 3); // replaying an early level
  keys::LastLevel.set(*d.store, 64);   // the neon grid reached
  d.open("Map");
  d.frames(2);
  EXPECT_EQ(d.rt.services().audio->music(), "music/neon");
}

// The stored values are inverted, 0 for on and 1 for off, and are written before the load so that
// the controller starts with them. The music is still started when its switch is off; only its
// channel is muted.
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

// No switch is stored by this test, and both count as on.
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
  void playOneShot(std::string_view clip, float volume, float pitch) override {
    inner.playOneShot(clip, volume, pitch);
  }
  void startMusic(std::string_view clip) override {
    // Every call counts, even one for the clip already playing, because music() alone could not
    // tell a restart from a track that kept going.
    ++musicStarts;
    inner.startMusic(clip);
  }
  void stopMusic() override { inner.stopMusic(); }
  const std::string& music() const override { return inner.music(); }
  void setMuted(engine::AudioChannel c, bool muted) override { inner.setMuted(c, muted); }
  bool muted(engine::AudioChannel c) const override { return inner.muted(c); }

  // The real state lives here, so clip and mute queries answer just as they would with a plain
  // NullAudio.
  engine::NullAudio inner;
  int musicStarts = 0;
};

// Call it before the game loads, or the start of the music goes to the old backend and is not
// counted. The services own the new backend, so the reference is good only until they replace it
// or go away.
CountingAudio& countAudio(PlayGame& g) {
  auto audio = std::make_unique<CountingAudio>();
  CountingAudio& counting = *audio;
  g.rt.services().audio = std::move(audio);
  return counting;
}

// The button's object must carry an Image, as the result of the lookup is used without a null
// check.
engine::SpriteId faceOf(const engine::Ref<engine::Button>& button) {
  return button->gameObject().get<engine::Image>()->sprite;
}

// The channel stays unmuted here, so the silence has to come from the controller's own flag. That
// differs from switching the effects off during play, which mutes the channel too.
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

TEST(UiSound, EffectsSwitchTwiceRestoresEverything) {
  PlayGame g;
  g.load();
  g.frames(1);
  SoundManager& sound = *SoundManager::Instance;
  // The return value is the new state: false once the effects are off, true once they are on
  // again.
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
  sound.PlaySound();
  EXPECT_EQ(audioOf(g).heard, 1);
}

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
  // One start across both switches proves that the track was muted and unmuted, not stopped and
  // begun again.
  EXPECT_EQ(audio.musicStarts, 1);
  EXPECT_FALSE(audio.muted(engine::AudioChannel::Effects)); // the effects are not touched
}

TEST(UiSound, ASceneWithItsOwnControllerKeepsTheFirstAndItsMusic) {
  PlayGame g;
  CountingAudio& audio = countAudio(g);
  g.load();
  g.frames(1);
  // The first controller's object is kept by handle, and the check after the scene change goes
  // back through it to the component, so a controller that took over Instance would be noticed.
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
  // GoogleTest finds this by argument lookup and prints the switches in failure messages instead
  // of raw bytes.
  friend void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << "sound " << c.soundOn << " music " << c.musicOn;
  }
};

class UiSoundFaces : public testing::TestWithParam<FaceCase> {};

// For the case sound 1, music 0 the faces start as off and on. One tap each makes them on and off
// with 0 and 1 stored, and the second tap brings back the first faces and values.
TEST_P(UiSoundFaces, SwitchFacesFollowTheStoreAndComeBackAfterTwoTaps) {
  const FaceCase& c = GetParam();
  PlayGame g;
  keys::SoundOn.set(*g.store, c.soundOn);
  keys::MusicOn.set(*g.store, c.musicOn);
  g.load();
  g.frames(1);
  const UiManager& ui = g.ui();
  // A stored 1 means off, so a nonzero value picks the off face.
  const engine::SpriteId sound = c.soundOn ? ui._soundOff : ui._soundOn;
  const engine::SpriteId music = c.musicOn ? ui._musicOff : ui._musicOn;
  EXPECT_EQ(faceOf(ui._soundButton), sound);
  EXPECT_EQ(faceOf(ui._musicButton), music);

  ASSERT_TRUE(g.press("SoundButton"));
  ASSERT_TRUE(g.press("MusicButton"));
  EXPECT_EQ(faceOf(ui._soundButton), c.soundOn ? ui._soundOn : ui._soundOff);
  EXPECT_EQ(faceOf(ui._musicButton), c.musicOn ? ui._musicOn : ui._musicOff);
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
                           // Gives names such as sound1music0. They must be unique and hold only
                           // letters, digits and underscores to be valid test names.
                           return "sound" + std::to_string(info.param.soundOn) + "music" +
                                  std::to_string(info.param.musicOn);
                         });

TEST(UiSound, WithoutTheControllerTheSwitchesKeepTheirFaces) {
  PlayGame g;
  g.load();
  g.frames(1);
  SoundManager::Instance->gameObject().destroy();
  // The frame lets the destruction take effect, after which Instance must read as empty before the
  // button is tried.
  g.frames(1);
  ASSERT_FALSE(SoundManager::Instance);
  const UiManager& ui = g.ui();
  const engine::SpriteId face = faceOf(ui._soundButton);
  // The button still takes the tap, but with no controller to flip the switch neither the face nor
  // the stored value may change.
  ASSERT_TRUE(g.press("SoundButton"));
  EXPECT_EQ(faceOf(ui._soundButton), face);
  EXPECT_EQ(keys::SoundOn.get(*g.store), 0);
}

} // namespace
