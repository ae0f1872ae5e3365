/*
 * Routes game sounds to the audio service: effects pass through play(), which drops them while the
 * effects flag is off, and music is chosen by level and only muted. awake() must run first, since
 * it sets Instance, reads both stored switches and starts the loop. Brick hits share a small run
 * state that sets their pitch.
 */
#include "ui/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "levels/keys.h"
#include "levels/themes.h"

engine::Ref<SoundManager> SoundManager::Instance;

void SoundManager::awake() {
  // A duplicate returns before touching Instance, the music or its mute state, so the first
  // controller's settings stand.
  if (Instance && Instance.get() != this) {
    gameObject().destroy(); // the first one keeps playing
    return;
  }
  Instance = self();
  rt().keepAcrossScenes(gameObject());

  const engine::Store& store = rt().store();
  // The store keeps 0 for on, the flag keeps true for on, hence the comparison.
  _soundEfxOnOff = keys::SoundOn.get(store) == 0;
  // The music source plays from the start; the switch only mutes it. The
  // effects source is left unmuted: the flag alone silences it until the
  // switch is next used.
  engine::Audio& audio = *rt().services().audio;
  MusicFor(keys::CurrentLevel.get(store));
  audio.setMuted(engine::AudioChannel::Music, keys::MusicOn.get(store) != 0);
}

void SoundManager::play(std::string_view clip, float volumeScale, float pitch) {
  // The window swaps in the real device after its first frame: ask anew.
  if (_soundEfxOnOff) rt().services().audio->playOneShot(clip, volumeScale, pitch);
}

// Changes the run on each call, so call it once per hit. Hits at 10.0, 10.3 and 10.6 s give runs
// 0, 1 and 2; one at 11.2 s comes 0.6 s later, past the gap, and starts again at 0. The far
// negative start value of lastHit_ makes the first hit a new run.
float SoundManager::runPitch() {
  const double now = rt().time();
  run_ = now - lastHit_ <= kRunGapSeconds ? std::min(run_ + 1, kRunTopSemitones) : 0;
  lastHit_ = now;
  // Twelve semitones double the pitch: run 0 gives 1.0, run 12 gives 2.0, where the rise stops.
  return std::exp2(static_cast<float>(run_) / 12.0f);
}

void SoundManager::BrickSound(TypeBrick kind) {
  // Hard bricks ring a step lower each time they step down: gold, silver, bronze.
  constexpr float kStepDown = 0.8409f; // three semitones
  switch (kind) {
  // Blocks skip runPitch(), so hitting one neither lengthens a run nor renews its time gap.
  case TypeBrick::block: play(engine::clips::Block, 0.6f); return;
  case TypeBrick::gold: play(engine::clips::HardBrick, 0.5f, runPitch()); return;
  case TypeBrick::silver: play(engine::clips::HardBrick, 0.5f, runPitch() * kStepDown); return;
  case TypeBrick::bronze:
    // Two steps down multiply to about 0.707, six semitones below gold at the same point in a run.
    play(engine::clips::HardBrick, 0.5f, runPitch() * kStepDown * kStepDown);
    return;
  default: play(engine::clips::Brick, 0.5f, runPitch()); return;
  }
}

void SoundManager::PickupSound(std::string_view tag) {
  namespace c = engine::clips;
  const std::string_view clip = tag == "Star"          ? c::PickupStar
                                : tag == "SuperStar"   ? c::PickupSuperStar
                                : tag == "Live"        ? c::PickupLive
                                : tag == "FireBall"    ? c::PickupFireBall
                                : tag == "LargePaddle" ? c::PickupLargePaddle
                                                       : std::string_view{};
  if (!clip.empty()) play(clip, 0.8f);
}

void SoundManager::MusicFor(int level) {
  engine::Audio& audio = *rt().services().audio;
  const std::string_view loop =
      engine::clips::MusicLoops[static_cast<std::size_t>(levels::themeIndex(level))];
  if (audio.music() != loop) audio.startMusic(loop);
}

void SoundManager::PlaySound() { play(engine::clips::Click, 1.0f); }
void SoundManager::PaddleSound() { play(engine::clips::Paddle, 0.7f); }
// This overload has a fixed pitch and leaves the run alone.
void SoundManager::BrickSound() { play(engine::clips::Brick, 0.5f); }
void SoundManager::BonusSound() { play(engine::clips::Bonus, 1.0f); }
void SoundManager::PlayLoseSound() { play(engine::clips::Lose, 1.0f); }
void SoundManager::PlayBuyBoost() { play(engine::clips::BuyBooster, 1.0f); }
void SoundManager::PlayStar1() { play(engine::clips::Star1, 1.0f); }
void SoundManager::PlayStar2() { play(engine::clips::Star2, 1.0f); }
void SoundManager::PlayStar3() { play(engine::clips::Star3, 1.0f); }
void SoundManager::PlayFanfare() { play(engine::clips::ThreeStars, 1.0f); }

bool SoundManager::SoundOnOff() {
  engine::Store& store = rt().store();
  engine::Audio& audio = *rt().services().audio;
  // Decided by the stored value, not by the flag.
  if (keys::SoundOn.get(store) != 0) {
    keys::SoundOn.set(store, 0);
    _soundEfxOnOff = true;
    audio.setMuted(engine::AudioChannel::Effects, false);
    return true;
  }
  _soundEfxOnOff = false;
  audio.setMuted(engine::AudioChannel::Effects, true);
  // Off is held in three places that must agree: the flag that play() tests, the channel's mute
  // and the stored value awake() reads.
  keys::SoundOn.set(store, 1);
  return false;
}

bool SoundManager::MusicOnOff() {
  engine::Store& store = rt().store();
  engine::Audio& audio = *rt().services().audio;
  // Music has no flag of its own, so the stored value alone decides which way the switch goes.
  if (keys::MusicOn.get(store) != 0) {
    audio.setMuted(engine::AudioChannel::Music, false);
    keys::MusicOn.set(store, 0);
    return true;
  }
  audio.setMuted(engine::AudioChannel::Music, true);
  keys::MusicOn.set(store, 1);
  return false;
}
