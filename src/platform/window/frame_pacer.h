#pragma once
// Paces frames at a target rate where vsync does not (or runs faster):
// frames are due on a fixed schedule; a frame that runs late does not make
// the next ones rush, the schedule starts again from now.
#include <chrono>

namespace platform {

class FramePacer {
public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(int fps, Clock::time_point start = Clock::now()) : due_(start) {
    setRate(fps);
  }
  void setRate(int fps) {
    period_ = std::chrono::nanoseconds(1'000'000'000LL / (fps > 0 ? fps : 60));
  }
  // Called when a frame is done at `now`: how long to wait before the next.
  Clock::duration waitAfter(Clock::time_point now) {
    due_ += period_;
    if (now > due_ + period_) due_ = now; // fell behind: no catching up
    return due_ > now ? due_ - now : Clock::duration::zero();
  }
  Clock::duration period() const { return period_; }
  // The loop waited for something else (at rest): the schedule starts
  // again from now.
  void restart(Clock::time_point now) { due_ = now; }

private:
  Clock::time_point due_;
  Clock::duration period_{};
};

} // namespace platform
