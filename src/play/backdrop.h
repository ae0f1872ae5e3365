#pragma once
// The level's backdrop: the background of the level's theme and its slow
// drifting layer (stars, bubbles, sparks, snow), moved in small steps by a
// repeating call, so that a level at rest still lets the window sleep
// between steps. It stands still while the level is paused; with reduce
// motion it is not shown at all.
#include <array>
#include <cstdint>

#include "engine/random.h"
#include "engine/runtime.h"

class Backdrop : public engine::BehaviourOf<Backdrop> {
public:
  static constexpr std::size_t kMaxMotes = 16;
  // The drifting layer's pace: four small steps a second keep a level at
  // rest nearly as cheap as a still one.
  static constexpr float kStepSeconds = 0.25f;

  // Set up in the scene.
  engine::ObjRef background;                     // carries the background sprite
  std::array<engine::ObjRef, kMaxMotes> motes{}; // sprites of the drifting layer
  bool reduceMotion = false;
  // The level whose theme shows; 0: the level LevelsManager loaded.
  int level = 0;

  void start() override;
  void Drift();
  // The theme shown (its place in levels::kThemes).
  int theme() const { return _theme; }

private:
  struct Mote {
    engine::Vec2 at; // where it started
    float speed = 1; // share of the theme's drift
    float phase = 0; // of its swing and twinkle
    float light = 1; // its brightest alpha, 0..1
  };
  void place(std::size_t i, double t);

  std::array<Mote, kMaxMotes> _motes{};
  int _theme = 0;
  int _shown = 0;
  engine::Vec2 _half{}; // half the area they drift in
  double _clock = 0;    // seconds the layer has drifted
  engine::Random _random{7};
};
