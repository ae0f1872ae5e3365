#pragma once
// A score popup: the points rise from the spot, shrink away, and the label
// goes back to its pool.
#include "engine/runtime.h"

class TextScoreScript : public engine::BehaviourOf<TextScoreScript> {
public:
  engine::Vec3 targetPos{};              // where the rise ends
  engine::TextMesh* meshColor = nullptr; // the label's text
  engine::Color color{};                 // the colour last restored

  void onDisable() override;
  void remap(engine::Remap& m) override;

  void PlayTextScore(engine::Vec3 position, int score);

private:
  void shrink();
  void backToPool();
  engine::Vec3 _restScale{1, 1, 1}; // the scale before the shrink
};
