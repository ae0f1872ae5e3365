#pragma once
// A brick of the field: its kind, its look per kind, and the hit steps
// (hard bricks step down a kind per hit, coloured bricks explode).
#include "engine/runtime.h"
#include "play/type_brick.h"

class Block_Script : public engine::BehaviourOf<Block_Script> {
public:
  // Look of each kind (set on the brick template).
  engine::SpriteId blue{}, green{}, white{}, red{}, purple{}, yellow{}, silver{}, bronze{}, gold{},
      block{};
  // A hard brick that stepped down shows the hits it took: silver and
  // bronze with one crack, bronze with two (none set: the plain look).
  engine::SpriteId silverCracked{}, bronzeCracked{}, bronzeBroken{};
  // The explosion effect spawned when a coloured brick breaks.
  engine::ObjRef explosion;
  TypeBrick CurrentType = TypeBrick::empty;
  bool IsExplosion = false;
  bool _isAnimate = false;

  void start() override;
  void HitMe();
  void PlayAnimation();
  engine::SpriteId RandomColor();

private:
  // The sprite of a kind; none for the kinds that keep the template's look.
  engine::SpriteId spriteOf(TypeBrick kind) const;
  engine::SpriteId colourSprite(int r) const;
  void show(engine::SpriteId sprite);
  void squash();
  void dented(engine::SpriteId plain, engine::SpriteId cracked, engine::SpriteId broken);

  int _hitsTaken = 0; // by a hard brick: how cracked it looks
};
