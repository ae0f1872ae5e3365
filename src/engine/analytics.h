#pragma once
// An analytics channel: named events with typed parameters. The engine's
// channel takes 32-bit integers and texts, the app's SDK 64-bit integers
// and texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int32_t, std::int64_t, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
public:
  virtual ~Analytics() = default;
  virtual void send(std::string_view event, const AnalyticsParams& params) = 0;
};

// Keeps what was sent (tests, headless runs).
class RecordingAnalytics final : public Analytics {
public:
  struct Event {
    std::string name;
    AnalyticsParams params;
  };
  void send(std::string_view event, const AnalyticsParams& params) override {
    events.push_back({std::string(event), params});
  }
  std::vector<Event> events;
};

} // namespace engine
