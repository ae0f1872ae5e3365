// The analytics file channel: one JSON object per line with the time, the
// name and typed parameters; lines appended across runs; a folder it
// cannot write to reported once, never thrown, and written again once it
// can be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/analytics/jsonl_analytics.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// Checks the analytics sink on two levels: the text it builds for one event, compared character
// for character, and the file it leaves behind when events are sent through it. The line cases
// call the static builder with a time of their own and touch no disk. The file tests write into a
// temporary folder and read the result back, with this clock handed to each sink so that the
// moment of the run plays no part.
std::chrono::system_clock::time_point fixedClock() {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1798004412345));
}

using std::chrono::milliseconds;
using std::chrono::system_clock;

// `line` holds what follows the time, closing brace included; the test puts the opening brace and
// the time in front.
struct LineCase {
  const char* name;
  std::string event;
  engine::AnalyticsParams params;
  std::string line;
};

class AnalyticsLine : public testing::TestWithParam<LineCase> {};

TEST_P(AnalyticsLine, IsOneJsonObject) {
  const auto when = system_clock::time_point(milliseconds(1798004412345)); // 2026-12-23
  EXPECT_EQ(platform::JsonlAnalytics::line(when, GetParam().event, GetParam().params),
            R"({"time":"2026-12-23T05:40:12.345Z",)" + GetParam().line);
}

// 5'000'000'000 does not fit in 32 bits, so a narrowed integer would show. A quote and a newline
// inside a text must come out as two-character escapes, while valid UTF-8 passes through
// unchanged. The lone byte FF is not valid UTF-8 and becomes EF BF BD, the replacement character;
// that case uses an ordinary literal because a raw string would not read the \x escapes.
INSTANTIATE_TEST_SUITE_P(
    Analytics, AnalyticsLine,
    testing::Values(LineCase{"noParameters", "login", {}, R"("event":"login","params":{}})"},
                    LineCase{"integers",
                             "finish_levels",
                             {{"Levels", std::int32_t{30}}, {"Coins", std::int32_t{-5}}},
                             R"("event":"finish_levels","params":{"Levels":30,"Coins":-5}})"},
                    LineCase{"wideInteger",
                             "level_up",
                             {{"level", std::int64_t{5'000'000'000}}},
                             R"("event":"level_up","params":{"level":5000000000}})"},
                    LineCase{"textsEscaped",
                             "rate_us_map",
                             {{"Level", std::string("Level_\"3\"\n\xC3\xA9")}},
                             R"("event":"rate_us_map","params":{"Level":"Level_\"3\"\né"}})"},
                    LineCase{"brokenUtf8Replaced",
                             "x",
                             {{"t", std::string("a\xFF")}},
                             "\"event\":\"x\",\"params\":{\"t\":\"a\xEF\xBF\xBD\"}}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsFile, AppendsAcrossRuns) {
  testing_support::TempDir dir;
  // The test never creates "sub" itself, so the sink has to.
  const auto file = dir / "sub" / "analytics-app.jsonl";
  engine::Log log;
  {
    platform::JsonlAnalytics first(file, log, fixedClock);
    first.send("login", {});
  }
  platform::JsonlAnalytics second(file, log, fixedClock);
  second.send("level_up", {{"level", std::int64_t{2}}});
  const std::string text = testing_support::readFile(file).value_or("");
  // The pattern must match the whole text, so a second run that overwrote the first line, or a
  // missing final newline, fails here.
  EXPECT_THAT(text, testing::MatchesRegex(
                        R"(\{"time":"[^"]+","event":"login","params":\{\}\}
\{"time":"[^"]+","event":"level_up","params":\{"level":2\}\}
)"));
}

TEST(AnalyticsFile, AFailedWriteIsLoggedOnceAndWrittenAgainOnceItCanBe) {
  testing_support::TempDir dir;
  const auto file = dir / "analytics-engine.jsonl";
  std::filesystem::create_directory(file); // a folder where the file should be
  engine::Log log;
  testing_support::LogCapture lines(log);
  platform::JsonlAnalytics sink(file, log, fixedClock);
  // All three sends fail, yet only one log line may result.
  for (int i = 0; i < 3; ++i) sink.send("rate_us", {{"Level", i}});
  ASSERT_EQ(lines.lines().size(), 1u);
  EXPECT_TRUE(lines.has({"Analytics", file.string()}));

  // The same sink object goes on, so it has to try the file again after a failure instead of
  // giving up for good.
  std::filesystem::remove(file);
  sink.send("rate_us", {{"Level", 9}});
  EXPECT_THAT(testing_support::readFile(file).value_or(""),
              testing::HasSubstr(R"("params":{"Level":9})"));
}

} // namespace
