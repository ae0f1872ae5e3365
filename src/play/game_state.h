#pragma once
// The state of the level in play. The numbers are fixed.
#include <cstdint>

enum class GameState : std::int32_t {
  Start = 0,        // a ball rests on the paddle and waits for the launch
  Playing = 1,      // the ball is in play
  Won = 2,          // every countable brick is gone; the result is recorded
  Lose = 3,         // the returns ran out or the last ball was lost
  LostAllLives = 4, // defined for completeness; never entered
  Pause = 5,        // the pause panel is open; the ball is held in place
  Again = 6,        // a continue put a new ball on the paddle (grow-in running)
  PreStart = 7,     // the level is starting (first ball growing in)
};
