/*
 * Dresses one map button for a level: the number goes into the button's argument and its label,
 * then the level's stored state decides the sprites, the stars and whether taps are taken. A part
 * that resolves to null is skipped and the rest is still set.
 */
#include "levels/level.h"

#include <string>

#include "engine/remap.h"
#include "levels/keys.h"
#include "levels/map_manager.h"

namespace {

void show(const engine::ObjRef& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->setActive(shown);
}

} // namespace

void Level::SetLevel(int number) {
  LevelNumber = number;
  if (engine::Button* b = button.get()) b->handlerArg = std::to_string(number);
  engine::Label* label = text.get();
  if (label) {
    label->text = std::to_string(number);
    // Zero or less means not taken yet; this must run before the sizes below overwrite the label's
    // own.
    if (numberFont <= 0) numberFont = label->fontSize;
    if (number < 10)
      label->fontSize = kOneDigitFont;
    else if (number < 100)
      label->fontSize = kTwoDigitFont;
    else if (number < 1000)
      label->fontSize = kThreeDigitFont;
    else
      label->fontSize = numberFont;
  }

  const int s = keys::Level(number).get(rt().store());
  const Map_Manager* map = Map_Manager::Instance.get();
  engine::Image* face = background.get();
  // The empty stars are hidden too, so a locked level shows none, and the return keeps the code
  // below from enabling the button.
  if (s == 0) {
    if (face && map) face->sprite = map->lockLevel;
    for (const engine::ObjRef* o : {&star1, &star2, &star3, &star1Empty, &star2Empty, &star3Empty})
      show(*o, false);
    if (engine::Button* b = button.get()) b->interactable = false;
    return;
  }
  // A copy of a locked button was made disabled: an open level takes taps.
  if (engine::Button* b = button.get()) b->interactable = true;
  if (map) {
    if (face) face->sprite = map->levelUnlock;
    for (const engine::ObjRef* o : {&star1, &star2, &star3})
      if (engine::GameObject* g = o->get())
        if (auto* image = g->get<engine::Image>()) image->sprite = map->star;
    for (const engine::ObjRef* o : {&star1Empty, &star2Empty, &star3Empty})
      if (engine::GameObject* g = o->get())
        if (auto* image = g->get<engine::Image>()) image->sprite = map->starempty;
  }
  // Full stars for the stars earned, empty ones for the rest; a state the
  // game never writes leaves them as configured.
  if (s < 1 || s > 4) return;
  // State 3 gives 2: star1 and star2 show full and star3Empty takes the third place. State 1 gives
  // three empty stars.
  const int full = s - 1;
  const engine::ObjRef* fulls[] = {&star1, &star2, &star3};
  const engine::ObjRef* empties[] = {&star1Empty, &star2Empty, &star3Empty};
  for (int i = 0; i < 3; ++i) {
    show(*fulls[i], i < full);
    show(*empties[i], i >= full);
  }
}

// A reference field added to the class needs a call here too, or remapping passes it by.
void Level::remap(engine::Remap& m) {
  for (engine::ObjRef* o : {&star1, &star2, &star3, &star1Empty, &star2Empty, &star3Empty}) m(*o);
  m(background);
  m(text);
  m(button);
}
