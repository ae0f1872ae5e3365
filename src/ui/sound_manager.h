#pragma once
// The sound controller: one for the whole run, kept across scenes; a later
// one removes itself. It plays the effects over each other on the effects
// source, only while the effects are switched on, and owns the two stored
// switches. The music starts by itself when the controller is created;
// the music switch only mutes and unmutes it.
#include <string_view>

#include "engine/runtime.h"

class SoundManager : public engine::BehaviourOf<SoundManager> {
public:
  static engine::Ref<SoundManager> Instance;

  // True while the sound effects are on.
  bool _soundEfxOnOff = true;

  void awake() override;

  // Effects (virtual so that tests can listen to them).
  virtual void PlaySound(); // a button click
  virtual void PaddleSound();
  virtual void BrickSound();
  virtual void BonusSound();
  virtual void PlayLoseSound();
  virtual void PlayBuyBoost();
  virtual void PlayStar1();
  virtual void PlayStar2();
  virtual void PlayStar3();

  // The switches: each flips the stored value (1 = off) and answers
  // whether its sound is on afterwards.
  bool SoundOnOff();
  bool MusicOnOff();

private:
  void play(std::string_view clip, float volumeScale);
};
