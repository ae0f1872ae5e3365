// Every event of the game as it lands in the analytics files: the real
// "Game" scene with both channels writing to files in a scratch folder,
// read back line by line. Names, parameter names and value types (a
// number or a text) are the files' contract with whoever reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/keys.h"
#include "platform/analytics/jsonl_analytics.h"
#include "play_game.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "support/temp_dir.h"

namespace {

// A clock that stands still, given in whole seconds since the system clock's epoch, so the time
// written does not depend on when the test runs.
platform::JsonlAnalytics::Clock kClock = [] {
  return std::chrono::system_clock::time_point(std::chrono::seconds(1798004412));
};

using play_test::PlayGame;
using play_test::quietLevel;
using Json = nlohmann::json;

// Level 7 in play, both channels on files, the analytics sender and a
// scripted ad network with a video ready.
class AnalyticsFiles {
public:
  // Levels 7, 26 and 30 are the ones the cases below play, so a case for another level needs it
  // added here. The channels are put in place before any scene is loaded, so that even the first
  // event, "login", lands in a file.
  AnalyticsFiles() : g({{7, quietLevel()}, {26, quietLevel()}, {30, quietLevel()}}, 7) {
    g.rt.services().appAnalytics =
        std::make_unique<platform::JsonlAnalytics>(dir / "analytics-app.jsonl", g.rt.log(), kClock);
    g.rt.services().engineAnalytics = std::make_unique<platform::JsonlAnalytics>(
        dir / "analytics-engine.jsonl", g.rt.log(), kClock);
    g.rt.create("Analytics").add<AnalyticsManager>();
    ads = &g.scriptAds();
  }
  // The scene loaded and its first frame run: every controller started.
  void start() {
    // Loading alone is not enough: the cases that call a manager through Instance or count on
    // "login" need the frame that follows.
    g.load();
    g.frames(1);
  }
  // Plays `level` (loaded afresh) and wins it.
  void win(int level, int score = 150) {
    // The level is chosen through the store, so the key has to be set before the scene is loaded.
    keys::CurrentLevel.set(*g.store, level);
    g.load();
    g.play();
    g.win(score);
  }
  // The file's lines as JSON objects.
  std::vector<Json> lines(const std::string& file) const {
    // Reads while the channels are still open, so an event has to be in the file as soon as it is
    // reported. A file that cannot be opened gives an empty list, and a line that is not JSON
    // throws and fails the test.
    std::vector<Json> out;
    std::ifstream in(dir / file);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }

  // Declared before the game so that it is destroyed after it: the channels are gone before the
  // folder with their files is removed.
  testing_support::TempDir dir;
  PlayGame g;
  engine::ScriptedAdNetwork* ads;
};

struct EventCase {
  const char* name;
  // Brings the game to the point where the event is reported; other events may be written on the
  // way.
  std::function<void(AnalyticsFiles&)> play;
  std::string file;
  std::string event;
  // Compared as parsed JSON, so the order of the names is free but the type counts: the text "3"
  // does not equal the number 3.
  std::string params; // as JSON
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class AnalyticsFileEvents : public testing::TestWithParam<EventCase> {};

TEST_P(AnalyticsFileEvents, AreWrittenWithTheirTypedParameters) {
  const EventCase& c = GetParam();
  AnalyticsFiles f;
  c.play(f);
  // Date and time with exactly three decimals and a final Z. Each line of the file is held to it,
  // not just the event looked for.
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  std::vector<Json> found;
  for (const Json& line : f.lines(c.file)) {
    ASSERT_TRUE(std::regex_match(line.at("time").get<std::string>(), iso)) << line;
    if (line.at("event") == c.event) found.push_back(line.at("params"));
  }
  // Exactly one, so an event reported twice fails too. It must be an ASSERT because found[0] is
  // read next.
  ASSERT_EQ(found.size(), 1u) << c.event << " in " << c.file;
  EXPECT_EQ(found[0], Json::parse(c.params));
}

INSTANTIATE_TEST_SUITE_P(
    Analytics, AnalyticsFileEvents,
    testing::Values(EventCase{"login", [](AnalyticsFiles& f) { f.start(); }, "analytics-app.jsonl",
                              "login", "{}"},
                    EventCase{"levelUp",
                              [](AnalyticsFiles& f) {
                                // The level won is also the last one reached, so the win moves the
                                // player on from 7 to 8, and 8 is what the event carries.
                                keys::LastLevel.set(*f.g.store, 7);
                                f.win(7);
                              },
                              "analytics-app.jsonl", "level_up", R"({"level": 8})"},
                    EventCase{"finishLevels",
                              [](AnalyticsFiles& f) {
                                // Set before the win, so that the Coins in the event can be told
                                // from an empty purse.
                                keys::Gold.set(*f.g.store, 57);
                                f.win(30);
                              },
                              "analytics-engine.jsonl", "finish_levels",
                              R"({"Levels": 30, "Coins": 57})"},
                    EventCase{"videoReward",
                              [](AnalyticsFiles& f) {
                                f.start();
                                // The video only starts and is never paid out, which is enough for
                                // this event.
                                AdsManager::Instance.get()->ShowRewardedVideo([](bool) {});
                              },
                              "analytics-app.jsonl", "VideoReward", "{}"},
                    EventCase{"rewardContinue",
                              [](AnalyticsFiles& f) {
                                f.g.load();
                                f.g.play();
                                f.g.loseAfter(3);
                                // Gives the game a frame after the loss before the reward button
                                // is pressed.
                                f.g.frames(1);
                                // A failed ASSERT in here leaves only this lambda; the test body
                                // goes on and then also misses the event.
                                ASSERT_TRUE(f.g.press("RewardButton"));
                                f.ads->payOut();
                              },
                              "analytics-engine.jsonl", "reward_continue", R"({"Level": 7})"},
                    EventCase{"rateUs",
                              [](AnalyticsFiles& f) {
                                f.win(26);
                                ASSERT_TRUE(f.g.press("RateButton"));
                              },
                              "analytics-engine.jsonl", "rate_us", R"({"Level": 26})"},
                    EventCase{"adClicked",
                              [](AnalyticsFiles& f) {
                                f.start();
                                f.ads->deliver(
                                    [](engine::AdListener& l) { l.onInterstitialClicked(); });
                              },
                              "analytics-app.jsonl", "AdClicked", "{}"},
                    EventCase{"adBannerClicked",
                              [](AnalyticsFiles& f) {
                                f.start();
                                f.ads->deliver([](engine::AdListener& l) { l.onBannerClicked(); });
                              },
                              "analytics-app.jsonl", "AdBannerClicked", "{}"},
                    EventCase{"dailyRewarded",
                              [](AnalyticsFiles& f) {
                                f.start();
                                // The day is handed over as text and must stay text in the file.
                                AnalyticsManager::Instance.get()->DailyRewarded("3");
                              },
                              "analytics-app.jsonl", "DailyRewarded", R"({"Day": "3"})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
