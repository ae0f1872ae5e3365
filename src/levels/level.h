#pragma once
// A button of the level map: shows one level's number, whether it is
// locked and the stars it has earned. The map numbers each button (the
// hand-made ones and their copies) through SetLevel.
#include <cstdint>

#include "engine/runtime.h"
#include "engine/widgets.h"

class Level : public engine::BehaviourOf<Level> {
public:
  // Font sizes of the number by its digits; four digits and more keep the
  // label's own size.
  static constexpr float kOneDigitFont = 110, kTwoDigitFont = 105, kThreeDigitFont = 95;

  std::int32_t LevelNumber = 0;
  // Set up on the button: full and empty stars, its background, its number
  // and the button itself.
  engine::ObjRef star1, star2, star3;
  engine::ObjRef star1Empty, star2Empty, star3Empty;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Label> text;
  engine::Ref<engine::Button> button;
  // The number's size for four digits and more: the label's own, taken
  // before the first SetLevel changes it (a copy carries it over, so a copy
  // of a numbered button still knows it).
  float numberFont = 0;

  // Shows level `number` with its stored state; the pictures come from the
  // map controller.
  void SetLevel(int number);
  void remap(engine::Remap& m) override;
};
