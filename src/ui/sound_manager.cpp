#include "ui/sound_manager.h"

engine::Ref<SoundManager> SoundManager::Instance;

void SoundManager::awake() {
  if (Instance && Instance.get() != this) {
    gameObject().destroy(); // the first one keeps playing
    return;
  }
  Instance = self();
  rt().keepAcrossScenes(gameObject());
}
