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
  // The music source plays from the start; the switch only mutes it.
  engine::Audio& audio = *rt().services().audio;
  audio.startMusic(engine::clips::Music);
  audio.setMuted(engine::AudioChannel::Music, keys::MusicOn.get(store) != 0);
}

void SoundManager::play(std::string_view clip, float volumeScale) {
  // The window swaps in the real device after its first frame: ask anew.
  if (_soundEfxOnOff) rt().services().audio->playOneShot(clip, volumeScale);
}

void SoundManager::PaddleSound() { play(engine::clips::Paddle, 0.7f); }
void SoundManager::BrickSound() { play(engine::clips::Brick, 0.5f); }
void SoundManager::BonusSound() { play(engine::clips::Bonus, 1.0f); }
void SoundManager::PlayLoseSound() { play(engine::clips::Lose, 1.0f); }
