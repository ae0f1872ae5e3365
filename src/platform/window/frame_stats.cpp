/*
 * Gathers what a window session costs and prints it as one JSON line. The first frame sets the
 * baselines from which the report measures wall time and CPU, so both read zero until then. Each
 * interval between frame starts lands in a histogram bin, and percentiles are later read off the
 * bins instead of a stored list of samples.
 */
#include "platform/window/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace platform {
namespace {

double seconds(FrameStats::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

FrameStats::FrameStats() {
  // From the launch when known: the process's own start-up counts too.
  if (const double launch = sinceLaunchMs(); launch >= 0)
    entered_ -= std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(launch));
}

// Returns -1 for an unknown launch time: the variable is unset or empty, or its stamp lies ahead
// of the system clock. The constructor then leaves entered_ alone.
double FrameStats::sinceLaunchMs() {
  const char* launch = std::getenv("BRICKBREAKER_LAUNCH_NS");
  if (!launch || !*launch) return -1;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double ms =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() -
                          std::atoll(launch)) /
      1e6;
  return ms >= 0 ? ms : -1;
}

// User plus system time of the whole process, all threads included.
double FrameStats::cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long FrameStats::peakRssKib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void FrameStats::firstFrame() {
  if (firstFrameShown()) return;
  const auto now = Clock::now();
  firstFrameMs_ = seconds(now - entered_) * 1000;
  loopStart_ = now;
  cpuAtFirstFrame_ = cpuSeconds();
}

void FrameStats::Intervals::add(double ms) {
  // Negative lengths fall in the first bin and overlong ones in the last; maxMs still keeps the
  // true longest.
  const auto bin = static_cast<std::size_t>(std::max(ms, 0.0) / kBinMs);
  ++bins[std::min(bin, bins.size() - 1)];
  ++count;
  maxMs = std::max(maxMs, ms);
}

// A frame after a gap is counted but its interval is dropped, so a rest doesn't pass for a slow
// frame. lastFrame_ moves on regardless, so the next interval starts here.
void FrameStats::frame(Clock::time_point start, bool afterGap) {
  ++frames_;
  if (frames_ > 1 && !afterGap) {
    const double ms = seconds(start - lastFrame_) * 1000;
    all_.add(ms);
    if (playing_) play_.add(ms);
  }
  lastFrame_ = start;
}

void FrameStats::playBegins() { playing_ = true; }

void FrameStats::present(std::size_t bytes) {
  ++presents_;
  bytes_ += bytes;
}

// Walks the bins until the wanted rank is reached. With 5 samples and fraction 0.5 the rank is
// ceil(2.5) = 3; bins holding 2, 0, 3 reach it at index 2, giving 3 * kBinMs, capped at maxMs.
double FrameStats::Intervals::percentile(double fraction) const {
  if (count == 0) return 0;
  const auto want = static_cast<long long>(std::ceil(std::clamp(fraction, 0.0, 1.0) * count));
  long long seen = 0;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    seen += bins[i];
    if (seen >= std::max(want, 1LL)) return std::min(static_cast<double>(i + 1) * kBinMs, maxMs);
  }
  return maxMs;
}

void FrameStats::write(std::ostream& out, std::string_view renderer, int pixelW, int pixelH) const {
  const double wall = firstFrameShown() ? seconds(Clock::now() - loopStart_) : 0;
  const double cpu = firstFrameShown() ? cpuSeconds() - cpuAtFirstFrame_ : 0;
  out << "{\"renderer\":\"" << renderer << "\",\"pixels\":\"" << pixelW << "x" << pixelH
      << "\",\"first_frame_ms\":" << firstFrameMs_ << ",\"frames\":" << frames_
      << ",\"interval_p50_ms\":" << intervalMs(0.5) << ",\"interval_p99_ms\":" << intervalMs(0.99)
      << ",\"interval_max_ms\":" << all_.maxMs << ",\"play_frames\":" << play_.count
      << ",\"play_interval_p50_ms\":" << play_.percentile(0.5)
      << ",\"play_interval_p99_ms\":" << play_.percentile(0.99)
      << ",\"play_interval_max_ms\":" << play_.maxMs << ",\"wall_s\":" << wall
      << ",\"cpu_s\":" << cpu << ",\"cpu_per_s\":" << (wall > 0 ? cpu / wall : 0)
      << ",\"presents\":" << presents_ << ",\"bytes_presented\":" << bytes_
      << ",\"peak_rss_kib\":" << peakRssKib() << ",\"paints_in_play\":" << paintsInPlay_ << "}\n";
}

} // namespace platform
