#pragma once
// The ends of the level's timed effects (fire mode, an enlarged paddle) on
// a clock that stands still while the level is paused, so that a pause
// spends none of an effect's time. Ends are never cancelled: two pending
// ends of one effect both run, each at its own time, earliest first.
#include <cstdint>
#include <vector>

class GameManager;

class EffectClock {
public:
  using End = void (GameManager::*)();

  EffectClock() { pending_.reserve(16); }

  // The clock's time given the game's: the game's less the time paused.
  double now(double gameTime) const { return gameTime - paused_; }
  // A frame of `dt` seconds in which the level stood paused.
  void countPaused(double dt) { paused_ += dt; }
  void schedule(End end, double seconds, double gameTime);
  // Runs the ends due by `gameTime`; ends they schedule wait for a later call.
  void runDue(GameManager& owner, double gameTime);

private:
  struct Pending {
    End end;
    double due;
    std::uint64_t order;
  };
  std::vector<Pending> pending_;
  double paused_ = 0;
  std::uint64_t order_ = 0;
};
