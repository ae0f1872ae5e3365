// The platform services' cost: what the per-frame service pump costs while
// nothing is due (the local ad network with a video ready and the banner
// up, a reminder pending for tomorrow), and what one analytics event or
// one scheduled reminder costs when it is written to its file.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "allocation_count.h"
#include "engine/ads.h"
#include "engine/log.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/jsonl_analytics.h"
#include "platform/desktop/system_clock.h"
#include "platform/notify/reminder_scheduler.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the benchmark's files, removed afterwards.
struct Scratch {
  Scratch() : path(fs::temp_directory_path() / "brickbreaker-services-bench") {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Scratch() { fs::remove_all(path); }
  fs::path path;
};

void BM_ServicePumpIdle(benchmark::State& state) {
  engine::Log log;
  double now = 0;
  platform::LocalAdNetwork ads({}, 1, log, [&now] { return now; });
  constexpr std::array<std::string_view, 3> kinds{"rewardedvideo", "interstitial", "banner"};
  ads.init("85460dcd", kinds);
  ads.loadBanner();
  ads.displayBanner();
  now = 5; // the video and the banner have loaded
  ads.update();
  Scratch scratch;
  platform::ReminderScheduler reminders(platform::reminderFile(scratch.path), log,
                                        platform::systemEpochSeconds, nullptr);
  reminders.schedule(86400, "Brick Breaker", "Level 8 waiting for you!", {255, 255, 255, 255},
                     "bell");
  long long counted = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    const long long before = bench::allocationCount();
    ads.update();
    reminders.deliverDue();
    counted += bench::allocationCount() - before;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ServicePumpIdle);

void BM_AnalyticsEventToFile(benchmark::State& state) {
  engine::Log log;
  Scratch scratch;
  platform::JsonlAnalytics sink(scratch.path / "analytics-engine.jsonl", log,
                                [] { return std::chrono::system_clock::now(); });
  for (auto _ : state) sink.send("finish_levels", {{"Levels", 30}, {"Coins", 57}});
}
BENCHMARK(BM_AnalyticsEventToFile);

// Durable: each schedule is on disk when it returns.
void BM_ScheduleAndCancelReminder(benchmark::State& state) {
  engine::Log log;
  Scratch scratch;
  platform::ReminderScheduler reminders(platform::reminderFile(scratch.path), log,
                                        platform::systemEpochSeconds, nullptr);
  for (auto _ : state) {
    const int id = reminders.schedule(86400, "Brick Breaker", "Level 8 waiting for you!",
                                      {255, 255, 255, 255}, "bell");
    reminders.cancel(id);
  }
}
BENCHMARK(BM_ScheduleAndCancelReminder)->Unit(benchmark::kMillisecond);

} // namespace
