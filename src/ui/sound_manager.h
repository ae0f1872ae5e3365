#pragma once
// The sound controller: one for the whole run, kept across scenes; a later
// one removes itself. It plays the effects over each other on the effects
// source, only while the effects are switched on, and owns the two stored
// switches. The music starts by itself when the controller is created;
// the music switch only mutes and unmutes it.
#include <string_view>

#include "engine/runtime.h"
#include "play/type_brick.h"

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
  // The hit of a brick of `kind` (before the hit steps it down): coloured
  // bricks chime, hard ones ring lower as they step down, blocks thud.
  // Quick hits one after another rise in pitch.
  virtual void BrickSound(TypeBrick kind);
  // The catch of a pickup, by its tag; nothing for another tag.
  virtual void PickupSound(std::string_view tag);
  virtual void BonusSound();
  virtual void PlayLoseSound();
  virtual void PlayBuyBoost();
  virtual void PlayStar1();
  virtual void PlayStar2();
  virtual void PlayStar3();
  virtual void PlayFanfare(); // the ending: every level won

  // The music of the band of levels that `level` belongs to (its backdrop
  // theme's loop); a loop already playing goes on.
  void MusicFor(int level);

  // The switches: each flips the stored value (1 = off) and answers
  // whether its sound is on afterwards.
  bool SoundOnOff();
  bool MusicOnOff();

  // Hits closer together than this count as a run that rises in pitch.
  static constexpr double kRunGapSeconds = 0.45;
  // A run rises a semitone a hit, up to this many.
  static constexpr int kRunTopSemitones = 12;

private:
  void play(std::string_view clip, float volumeScale, float pitch = 1.0f);
  // The pitch of this hit in its run of quick hits.
  float runPitch();

  double lastHit_ = -1e9;
  int run_ = 0;
};
