#pragma once
// The win popup's celebration: confetti in a few colours a moment after
// the popup opens (once it has popped in), and a burst of little stars
// from each of the popup's stars as it lights. Reduce motion keeps the
// star bursts and leaves the confetti out.
#include <array>

#include "engine/runtime.h"
#include "engine/widgets.h"

class WinConfetti : public engine::BehaviourOf<WinConfetti> {
public:
  static constexpr std::size_t kColours = 4;
  static constexpr float kDelay = 0.25f; // seconds after the popup opens

  // Set up on the popup: the lit star images, and a burst at each.
  std::array<engine::ObjRef, 3> litStars{};
  std::array<engine::Ref<engine::ParticleBurst>, 3> starBursts{};
  std::array<engine::Ref<engine::ParticleBurst>, kColours> confetti{};
  bool reduceMotion = false;
  int waves = 1; // confetti throws, kWaveGap apart (the ending throws more)
  static constexpr float kWaveGap = 0.8f;

  void update(float dt) override;
  void onDisable() override {
    _opened = false;
    _burst = {};
    _thrown = 0;
  }
  void Play();

private:
  bool _opened = false;
  std::array<bool, 3> _burst{}; // each star's burst has played
  int _thrown = 0;              // confetti waves thrown since the popup opened
};
