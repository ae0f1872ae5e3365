/*
 * Resets the flame's rotation to zero in any update that finds it turned.
 */
#include "play/fireball.h"

void Fireball::update(float /*dt*/) {
  if (gameObject().rotation() != 0.0f) gameObject().setRotation(0);
}
