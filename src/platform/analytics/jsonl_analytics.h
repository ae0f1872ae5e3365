#pragma once
// An analytics channel that appends each event to a file as one JSON
// object per line: {"time": UTC ISO 8601 with milliseconds, "event": name,
// "params": {name: number or text}}. A failed write is logged once per
// file and never reaches the game; the next event tries again.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/analytics.h"
#include "engine/log.h"

namespace platform {

class JsonlAnalytics final : public engine::Analytics {
public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // `clock` is the run's wall clock.
  JsonlAnalytics(std::filesystem::path file, engine::Log& log, Clock clock);
  void send(std::string_view event, const engine::AnalyticsParams& params) override;
  const std::filesystem::path& file() const { return file_; }

  // One event as the line written for it (without the line end).
  static std::string line(std::chrono::system_clock::time_point when, std::string_view event,
                          const engine::AnalyticsParams& params);

private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Empty when written, else why not.
  std::string write(const std::string& text);

  std::filesystem::path file_;
  engine::Log& log_;
  Clock clock_;
  std::unique_ptr<std::FILE, Close> out_;
  bool warned_ = false;
};

} // namespace platform
