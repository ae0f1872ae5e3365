/*
 * Appends analytics events to a file, one JSON object per line. An event is stamped with the
 * injected clock, turned into text by line() and handed to write(), which opens the file on first
 * use and flushes after the line. Failure comes back as a text reason, so send() can drop the
 * handle and carry on without throwing for it.
 */
#include "platform/analytics/jsonl_analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/desktop/plain_file.h"

namespace platform {
namespace {

std::string isoTime(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // The count is split into whole seconds for the calendar and a remainder for the fraction: 1500
  // ms gives second 1 and ".500Z".
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

} // namespace

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, engine::Log& log, Clock clock)
    : file_(std::move(file)), log_(log), clock_(std::move(clock)) {}

std::string JsonlAnalytics::line(std::chrono::system_clock::time_point when, std::string_view event,
                                 const engine::AnalyticsParams& params) {
  // Starts as an object so that an event without parameters is written as {} and not null.
  nlohmann::ordered_json params_json = nlohmann::ordered_json::object();
  for (const auto& [name, value] : params)
    std::visit([&, &name = name](const auto& v) { params_json[name] = v; }, value);
  nlohmann::ordered_json j;
  j["time"] = isoTime(when);
  j["event"] = event;
  j["params"] = std::move(params_json);
  // Texts from elsewhere may hold broken UTF-8: replaced, never thrown.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonlAnalytics::send(std::string_view event, const engine::AnalyticsParams& params) {
  std::string text = line(clock_(), event, params);
  text += '\n';
  const std::string failed = write(text);
  if (failed.empty()) return;
  out_.reset(); // reopened at the next event: the folder may come back
  if (warned_) return;
  // Never cleared, so a file that fails, recovers and fails again is logged once.
  warned_ = true;
  log_.line("Analytics: cannot write to ", file_.string(), " (", failed,
            "); events are dropped until it can be written");
}

std::string JsonlAnalytics::write(const std::string& text) {
  if (!out_) {
    // A named pipe would hold the game on its open until something reads it.
    if (const auto what = notARegularFile(file_)) return "it is " + *what + ", not a file";
    // The error code is ignored here because a folder that could not be made shows up as the fopen
    // failure below.
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.reset(std::fopen(file_.c_str(), "a"));
    if (!out_) return std::strerror(errno);
  }
  if (std::fwrite(text.data(), 1, text.size(), out_.get()) != text.size() ||
      std::fflush(out_.get()) != 0)
    return std::strerror(errno);
  return {};
}

} // namespace platform
