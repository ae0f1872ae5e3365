#pragma once
// What a window session's frames cost, for --stats: frames and the
// intervals between them (p50, p99, max), presents and the bytes they
// handed the window, CPU time per second (every thread of the process),
// peak resident memory and the time to the first frame on screen. Kept in
// fixed storage: a frame records itself without allocating.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace platform {

class FrameStats {
public:
  using Clock = std::chrono::steady_clock;

  // Starts counting at the beginning of the window's set-up.
  FrameStats();

  // The first frame is on screen: the time to it, and CPU and wall time
  // count from here.
  void firstFrame();
  bool firstFrameShown() const { return firstFrameMs_ >= 0; }
  // A frame begins. `afterGap`: the loop waited for an event before it
  // (at rest, hidden), so no interval ends here.
  void frame(Clock::time_point start, bool afterGap);
  // A present handed the window that many bytes.
  void present(std::size_t bytes);
  // A frame of play painted art (sprites painted or letters rasterized
  // after its level's art was painted ahead): none, when all goes well.
  void paintedInPlay(std::size_t paintings) { paintsInPlay_ += paintings; }
  std::size_t paintsInPlay() const { return paintsInPlay_; }
  // The player touched the game for the first time: intervals of play
  // are counted from here too (the level's opening before it is not play).
  void playBegins();

  // Interval percentile in milliseconds (0 to 1), from 50 us bins; of
  // every frame, or of play only.
  struct Intervals {
    long long count = 0;
    double maxMs = 0;
    std::array<std::uint32_t, 2000> bins{}; // 100 ms; longer ones land in the last bin
    void add(double ms);
    double percentile(double fraction) const;
  };
  double intervalMs(double fraction) const { return all_.percentile(fraction); }
  double maxIntervalMs() const { return all_.maxMs; }
  const Intervals& playIntervals() const { return play_; }
  long long frames() const { return frames_; }
  long long presents() const { return presents_; }
  std::uint64_t bytesPresented() const { return bytes_; }
  double firstFrameMs() const { return firstFrameMs_; }

  // One JSON object on one line.
  void write(std::ostream& out, std::string_view renderer, int pixelW, int pixelH) const;

  // CPU seconds of the whole process so far; peak resident memory in KiB.
  static double cpuSeconds();
  static long peakRssKib();

private:
  static constexpr double kBinMs = 0.05;

  // Milliseconds since the launch when the launcher said when that was
  // (BRICKBREAKER_LAUNCH_NS, wall-clock nanoseconds), else -1.
  static double sinceLaunchMs();

  Clock::time_point entered_ = Clock::now();
  double firstFrameMs_ = -1;
  Clock::time_point loopStart_{};
  double cpuAtFirstFrame_ = 0;
  Clock::time_point lastFrame_{};
  long long frames_ = 0, presents_ = 0;
  std::uint64_t bytes_ = 0;
  std::size_t paintsInPlay_ = 0;
  bool playing_ = false;
  Intervals all_, play_;
};

} // namespace platform
