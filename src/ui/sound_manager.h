#pragma once
// The sound controller: one for the whole run, kept across scenes; a later
// one removes itself. The effects are silent until the audio comes.
#include "engine/runtime.h"

class SoundManager : public engine::BehaviourOf<SoundManager> {
public:
  static engine::Ref<SoundManager> Instance;

  void awake() override;

  // Effects (virtual so that tests can listen to them).
  virtual void PaddleSound() {}
  virtual void BrickSound() {}
  virtual void BonusSound() {}
  virtual void PlayLoseSound() {}
};
