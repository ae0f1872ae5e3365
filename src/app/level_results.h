#pragma once
// One JSON line per level played, as the autoplay bot and replays print
// them: {"level":1,"result":"Won","Score":700,"stars":3,"LimitLevel":3,
// "bricksNumber":0,"startBricks":20,"sim_seconds":63.683,"frames":3821}.
// A level is timed from the first step after its play controller is seen
// in play, to the step in which it is won or lost (a continue after a
// loss starts another attempt), or to its "Timeout". A Timeout's line
// also says how long the level went on after its last brick broke
// ("since_last_brick"): a ball bouncing for ever breaks none, the hunt for
// the last bricks breaks one now and then.
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "play/game_state.h"

namespace app {

class LevelResults {
public:
  // A level in play already is timed from now.
  explicit LevelResults(const engine::Runtime& rt);

  // After each step, and after a scene loaded between steps: the line of a
  // level decided in that step, if one was. Starts timing a level in play.
  std::optional<std::string> afterStep();
  // The level in play ends undecided (its time ran out): its line.
  std::string abandon();

  bool timing() const { return timing_; }
  // Of the level being timed.
  long long frames() const { return rt_.frameCount() - startFrame_; }
  double seconds() const { return rt_.time() - startTime_; }
  // "Won" or "Lose": how the last decided level ended.
  const char* lastResult() const;

private:
  void startIfInPlay();
  std::string line(GameState result) const;

  const engine::Runtime& rt_;
  bool timing_ = false;
  long long startFrame_ = 0;
  double startTime_ = 0;
  int bricks_ = -1;          // bricksNumber after the last step
  double lastBrickTime_ = 0; // when it last went down (or timing began)
  GameState last_ = GameState::PreStart;
};

} // namespace app
