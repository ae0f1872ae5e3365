#include "play/rotate_script.h"

#include <cmath>

void RotateScript::update(float dt) {
  engine::GameObject& o = gameObject();
  // Kept within a turn so that a long level does not lose precision.
  o.setLocalRotation(std::fmod(o.localRotation() + speed * dt, 360.0f));
}
