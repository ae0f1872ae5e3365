/*
 * Keeps the pending ends in an unsorted list and searches it for the earliest due one on each
 * pass.
 */
#include "play/effect_clock.h"

#include "play/game_manager.h"

void EffectClock::schedule(End end, double seconds, double gameTime) {
  pending_.push_back({end, now(gameTime) + seconds, order_++});
}

void EffectClock::runDue(GameManager& owner, double gameTime) {
  const double t = now(gameTime);
  const std::uint64_t cutoff = order_;
  for (;;) {
    auto next = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->order < cutoff && it->due <= t &&
          (next == pending_.end() || it->due < next->due ||
           (it->due == next->due && it->order < next->order)))
        next = it;
    if (next == pending_.end()) return;
    const End end = next->end;
    // Erased before it is called, since the end may schedule another and so change the vector.
    pending_.erase(next);
    (owner.*end)();
  }
}
