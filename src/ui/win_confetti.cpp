#include "ui/win_confetti.h"

void WinConfetti::update(float /*dt*/) {
  if (_opened) return;
  _opened = true;
  invoke(&WinConfetti::Play, kDelay);
}

void WinConfetti::Play() {
  // Closed again before its moment: nothing to celebrate on screen.
  if (!_opened || !gameObject().activeInHierarchy()) return;
  if (engine::ParticleBurst* s = stars.get()) s->play();
  if (reduceMotion) return;
  for (const auto& c : confetti)
    if (engine::ParticleBurst* b = c.get()) b->play();
}
