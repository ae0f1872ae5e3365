#pragma once
// The win popup's celebration: a burst of stars from behind the popup's
// stars and confetti in a few colours, played each time the popup opens
// (a moment after, once it has popped in). Reduce motion keeps the stars
// and leaves the confetti out.
#include <array>

#include "engine/runtime.h"
#include "engine/widgets.h"

class WinConfetti : public engine::BehaviourOf<WinConfetti> {
public:
  static constexpr std::size_t kColours = 4;
  static constexpr float kDelay = 0.25f; // seconds after the popup opens

  // Set up on the popup.
  engine::Ref<engine::ParticleBurst> stars;
  std::array<engine::Ref<engine::ParticleBurst>, kColours> confetti{};
  bool reduceMotion = false;

  void update(float dt) override;
  void onDisable() override { _opened = false; }
  void Play();

private:
  bool _opened = false;
};
