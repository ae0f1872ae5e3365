#include "ui/sound_manager.h"

#include "engine/audio.h"
#include "levels/keys.h"

engine::Ref<SoundManager> SoundManager::Instance;

void SoundManager::awake() {
  if (Instance && Instance.get() != this) {
    gameObject().destroy(); // the first one keeps playing
    return;
  }
  Instance = self();
  rt().keepAcrossScenes(gameObject());

  const engine::Store& store = rt().store();
  _soundEfxOnOff = keys::SoundOn.get(store) == 0;
  // The music source plays from the start; the switch only mutes it. The
  // effects source is left unmuted: the flag alone silences it until the
  // switch is next used.
  engine::Audio& audio = *rt().services().audio;
  audio.startMusic(engine::clips::Music);
  audio.setMuted(engine::AudioChannel::Music, keys::MusicOn.get(store) != 0);
}

void SoundManager::play(std::string_view clip, float volumeScale) {
  // The window swaps in the real device after its first frame: ask anew.
  if (_soundEfxOnOff) rt().services().audio->playOneShot(clip, volumeScale);
}

void SoundManager::PlaySound() { play(engine::clips::Click, 1.0f); }
void SoundManager::PaddleSound() { play(engine::clips::Paddle, 0.7f); }
void SoundManager::BrickSound() { play(engine::clips::Brick, 0.5f); }
void SoundManager::BonusSound() { play(engine::clips::Bonus, 1.0f); }
void SoundManager::PlayLoseSound() { play(engine::clips::Lose, 1.0f); }
void SoundManager::PlayBuyBoost() { play(engine::clips::BuyBooster, 1.0f); }
void SoundManager::PlayStar1() { play(engine::clips::Star1, 1.0f); }
void SoundManager::PlayStar2() { play(engine::clips::Star2, 1.0f); }
void SoundManager::PlayStar3() { play(engine::clips::Star3, 1.0f); }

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
  keys::SoundOn.set(store, 1);
  return false;
}

bool SoundManager::MusicOnOff() {
  engine::Store& store = rt().store();
  engine::Audio& audio = *rt().services().audio;
  if (keys::MusicOn.get(store) != 0) {
    audio.setMuted(engine::AudioChannel::Music, false);
    keys::MusicOn.set(store, 0);
    return true;
  }
  audio.setMuted(engine::AudioChannel::Music, true);
  keys::MusicOn.set(store, 1);
  return false;
}
