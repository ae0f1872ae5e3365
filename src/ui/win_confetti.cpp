/*
 * Polls the popup's stars every frame to burst each one once, and throws confetti through delayed
 * Play calls that rearm themselves.
 */
#include "ui/win_confetti.h"

void WinConfetti::update(float /*dt*/) {
  if (!_opened) {
    _opened = true;
    invoke(&WinConfetti::Play, kDelay);
  }
  for (std::size_t i = 0; i < litStars.size(); ++i) {
    if (_burst[i]) continue;
    const engine::GameObject* star = litStars[i].get();
    if (!star || !star->activeInHierarchy()) continue;
    _burst[i] = true;
    if (engine::ParticleBurst* b = starBursts[i].get()) b->play();
  }
}

void WinConfetti::Play() {
  // Closed again before its moment: nothing to celebrate on screen.
  if (!_opened || !gameObject().activeInHierarchy()) return;
  if (reduceMotion) return;
  for (const auto& c : confetti)
    if (engine::ParticleBurst* b = c.get()) b->play();
  // With waves at 3, the throws come about 0.25, 1.05 and 1.85 seconds after opening.
  if (++_thrown < waves) invoke(&WinConfetti::Play, kWaveGap);
}
