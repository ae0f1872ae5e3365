#pragma once
// The sound controller: one for the whole run, kept across scenes; a later
// one removes itself. It plays the effects over each other on the effects
// source, only while the stored switch has them on, and starts the music,
// muted while the stored music switch is off.
#include <string_view>

#include "engine/runtime.h"

class SoundManager : public engine::BehaviourOf<SoundManager> {
public:
  static engine::Ref<SoundManager> Instance;

  // True while the sound effects are on.
  bool _soundEfxOnOff = true;

  void awake() override;

  // Effects (virtual so that tests can listen to them).
  virtual void PaddleSound();
  virtual void BrickSound();
  virtual void BonusSound();
  virtual void PlayLoseSound();

private:
  void play(std::string_view clip, float volumeScale);
};
