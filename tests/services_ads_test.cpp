// The ad wrapper: what reaches the latest rewarded request's callback and
// `Result` for each ending the network reports, the answer when no video
// is ready, a gone wrapper leaving the network alone, the background loads
// of interstitials and banners on the game clock, and each event's log
// line and analytics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/analytics.h"
#include "engine/runtime.h"
#include "engine/scripted_ads.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A runtime with a scripted network, the app analytics channel recorded
// and one started wrapper.
class AdsRewarded : public testing::Test {
protected:
  // The runtime takes ownership of the network and the channel, so their raw pointers are taken
  // before the move. Both are in place before the components are added and the first frame starts
  // them, because the wrapper initialises the network and the analytics sender reports "login" at
  // start-up.
  AdsRewarded() {
    auto network = std::make_unique<engine::ScriptedAdNetwork>();
    ads = network.get();
    rt.services().ads = std::move(network);
    auto channel = std::make_unique<engine::RecordingAnalytics>();
    appAnalytics = channel.get();
    rt.services().appAnalytics = std::move(channel);
    rt.create("Analytics").add<AnalyticsManager>();
    wrapper = &rt.create("Ads").add<AdsManager>();
    rt.frame(1 / 60.0f); // start-up
  }

  // A request whose answers land in `heard`.
  void request() {
    wrapper->ShowRewardedVideo([this](bool result) { heard.push_back(result); });
  }
  // Counts by name, since the channel also holds the "login" event from start-up.
  int videoRewardEvents() const {
    int n = 0;
    for (const auto& e : appAnalytics->events) n += e.name == "VideoReward";
    return n;
  }

  // Owns the network, the channel and the wrapper. The three pointers below only look at them, so
  // `wrapper` must not be used once its object is destroyed and a frame has run.
  engine::Runtime rt;
  engine::ScriptedAdNetwork* ads;
  engine::RecordingAnalytics* appAnalytics;
  AdsManager* wrapper;
  std::vector<bool> heard;
};

// Start-up alone has to do all of this: the constructor has run one frame and nothing has been
// asked of the wrapper yet.
TEST_F(AdsRewarded, StartUpInitialisesTheNetworkOnceAndListens) {
  EXPECT_EQ(AdsManager::Instance.get(), wrapper);
  EXPECT_EQ(ads->inits, 1);
  EXPECT_THAT(ads->adKinds, ElementsAre("rewardedvideo", "interstitial", "banner"));
  EXPECT_EQ(ads->listenerCount(), 1u);
  EXPECT_TRUE(ads->bannerLoaded);
  EXPECT_FALSE(ads->bannerShown); // loaded hidden, shown only when asked
  wrapper->ShowBanner();
  EXPECT_TRUE(ads->bannerShown);
}

struct Ending {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
  // digits or underscores.
  const char* name;
  bool resultBefore; // left over from an earlier payout nobody cleared
  // Played on the network after the request has been made.
  std::function<void(engine::ScriptedAdNetwork&)> events;
  // The answers expected, in order. Empty means that the callback is not called at all.
  std::vector<bool> heard;
  bool resultAfter;
  // Without it GoogleTest would print a failing row as raw bytes.
  friend void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }
};

// Takes WithParamInterface and not TestWithParam, because AdsRewarded already brings the
// testing::Test base and a second one would be ambiguous.
class AdsRewardedEnding : public AdsRewarded, public testing::WithParamInterface<Ending> {};

TEST_P(AdsRewardedEnding, ReachesTheCallbackAndResult) {
  const Ending& c = GetParam();
  // Set before the request, so the rows with an old true also show that making a request does not
  // clear it.
  wrapper->Result = c.resultBefore;
  request();
  EXPECT_EQ(ads->videosShown, 1);
  EXPECT_THAT(heard, IsEmpty()); // the outcome comes with the events
  c.events(*ads);
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(wrapper->Result, c.resultAfter);
}

// A close answers false only while Result is false. In the last row Result is still true from
// before, so the close is taken for one that follows a payout: the callback hears nothing and
// Result stays true. A failure to show behaves differently, as it answers false and clears Result
// whatever stood there.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardedEnding,
    testing::Values(
        Ending{"payoutThenClose",
               false,
               [](engine::ScriptedAdNetwork& n) {
                 // The payout answers true and sets Result, so the close after it adds no second
                 // answer.
                 n.payOut();
                 n.close();
               },
               {true},
               true},
        Ending{"closeThenPayout",
               false,
               [](engine::ScriptedAdNetwork& n) {
                 // The two events may come in either order. Here the close finds Result false and
                 // answers false, then the payout answers true, so one request can call its
                 // callback twice and a caller has to accept a true after a false.
                 n.close();
                 n.payOut();
               },
               {false, true},
               true},
        Ending{
            "closedUnpaid", false, [](engine::ScriptedAdNetwork& n) { n.close(); }, {false}, false},
        Ending{"showFailureClearsResult",
               true,
               [](engine::ScriptedAdNetwork& n) { n.failToShow(); },
               {false},
               false},
        Ending{"closedUnpaidWithAStaleResult",
               true,
               [](engine::ScriptedAdNetwork& n) { n.close(); },
               {},
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// The event belongs to the start of the video: no payout or close has been reported when it is
// counted.
TEST_F(AdsRewarded, StartingAVideoSendsVideoRewardOnce) {
  request();
  EXPECT_EQ(videoRewardEvents(), 1);
}

TEST_F(AdsRewarded, WithoutAVideoAnswersFalseBeforeReturning) {
  // No frame runs after the request, so the false must arrive inside the call itself. A caller has
  // to be ready for its callback before ShowRewardedVideo returns.
  ads->rewardedAvailable = false;
  EXPECT_FALSE(wrapper->IsAdReady());
  request();
  EXPECT_THAT(heard, ElementsAre(false));
  EXPECT_EQ(ads->videosShown, 0);
  EXPECT_EQ(videoRewardEvents(), 0);
}

// The wrapper keeps one callback. A second request replaces the first, whose caller then gets no
// answer, not even false.
TEST_F(AdsRewarded, OnlyTheLatestRequestHearsTheOutcome) {
  std::vector<bool> first;
  wrapper->ShowRewardedVideo([&first](bool r) { first.push_back(r); });
  request();
  ads->payOut();
  EXPECT_THAT(first, IsEmpty());
  EXPECT_THAT(heard, ElementsAre(true));
}

TEST_F(AdsRewarded, AGoneWrapperLeavesNoListener) {
  engine::GameObject& second = rt.create("Ads again");
  // A second wrapper listens to the network like the first but leaves Instance alone, so for a
  // while two listeners hear each event.
  second.add<AdsManager>();
  rt.frame(1 / 60.0f);
  EXPECT_EQ(AdsManager::Instance.get(), wrapper); // the later one does not register
  EXPECT_EQ(ads->listenerCount(), 2u);
  second.destroy();
  // The frame after destroy() lets the object go before the listeners are counted.
  rt.frame(1 / 60.0f);
  EXPECT_EQ(ads->listenerCount(), 1u);
  wrapper->gameObject().destroy();
  rt.frame(1 / 60.0f);
  EXPECT_EQ(ads->listenerCount(), 0u);
  // A listener left behind would be called here on a wrapper that no longer exists.
  ads->payOut(); // reaches nobody
}

struct InterstitialCase {
  bool ready;
  // How many interstitials are shown and how many loads are asked for after one call; both counts
  // start from 0.
  int shown, loads;
  friend void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << (c.ready ? "ready" : "notReady");
  }
};

class AdsInterstitial : public AdsRewarded, public testing::WithParamInterface<InterstitialCase> {};

// One call does one of the two. When nothing is ready it only asks for a load, and the
// interstitial is not shown later by itself within the call.
TEST_P(AdsInterstitial, ShowsAReadyOneElseAsksForOne) {
  ads->interstitialReady = GetParam().ready;
  wrapper->ShowInterstitial();
  EXPECT_EQ(ads->interstitialsShown, GetParam().shown);
  EXPECT_EQ(ads->interstitialLoads, GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsInterstitial,
                         testing::Values(InterstitialCase{true, 1, 0},
                                         InterstitialCase{false, 0, 1}),
                         [](const auto& info) { return info.param.ready ? "ready" : "notReady"; });

// Uses no fixture, so the runtime has no wrapper. The caller still gets its one false before the
// call returns, and the log tells why.
TEST(AdsRequest, WithoutAWrapperAnswersFalseOnceAndSays) {
  engine::Runtime rt;
  testing_support::LogCapture log(rt.log());
  std::vector<bool> heard;
  AdsManager::RequestRewardedVideo(rt, [&heard](bool r) { heard.push_back(r); });
  EXPECT_THAT(heard, ElementsAre(false));
  EXPECT_TRUE(log.has({"AdsManager: no ad wrapper"}));
}

// The static entry ends in the same place as a direct call: one video starts, and its payout
// reaches the callback given here.
TEST_F(AdsRewarded, ARequestGoesToTheWrapperWhenThereIsOne) {
  AdsManager::RequestRewardedVideo(rt, [this](bool r) { heard.push_back(r); });
  EXPECT_EQ(ads->videosShown, 1);
  ads->payOut();
  EXPECT_THAT(heard, ElementsAre(true));
}

// Runs game time in frames of 0.1 s (the timers are checked per frame).
void runFor(engine::Runtime& rt, float seconds) { rt.run(seconds, 0.1f); }

// The checks stand a little before and after each due time, so the 0.1 s frames cannot blur them.
// After 1.8 s there is no load and after 2.1 s there is one. The next is due about 15 s later: at
// 16.9 s there is still one, at 17.2 s there are two.
TEST_F(AdsRewarded, LoadsAnInterstitialTwoSecondsAfterStartThenEveryFifteen) {
  runFor(rt, 1.8f);
  EXPECT_EQ(ads->interstitialLoads, 0);
  runFor(rt, 0.3f);
  EXPECT_EQ(ads->interstitialLoads, 1);
  runFor(rt, 14.8f);
  EXPECT_EQ(ads->interstitialLoads, 1);
  runFor(rt, 0.3f);
  EXPECT_EQ(ads->interstitialLoads, 2);
  ads->interstitialReady = true; // a ready one is not asked for again
  // Long enough for two more turns of the timer, both of which must find the ready interstitial
  // and ask for nothing.
  runFor(rt, 30);
  EXPECT_EQ(ads->interstitialLoads, 2);
}

TEST_F(AdsRewarded, AClosedInterstitialIsReplacedAtOnce) {
  // No game time passes after the event, so this load comes from the handler and not from the
  // two-second timer.
  ads->deliver([](engine::AdListener& l) { l.onInterstitialClosed(); });
  EXPECT_EQ(ads->interstitialLoads, 1);
}

TEST_F(AdsRewarded, AFailedBannerIsAskedForAgainTwentySecondsLater) {
  // Start-up has already loaded a banner, so the test counts from here and not from zero.
  const int loads = ads->bannerLoads;
  ads->deliver([](engine::AdListener& l) { l.onBannerLoadFailed({509, "No fill"}); });
  runFor(rt, 19.8f);
  EXPECT_EQ(ads->bannerLoads, loads);
  // 19.8 s and 0.3 s make 20.1 s, just past the retry. The banner comes back hidden, as nobody has
  // asked to show it.
  runFor(rt, 0.3f);
  EXPECT_EQ(ads->bannerLoads, loads + 1);
  EXPECT_FALSE(ads->bannerShown);
}

// The reload happens in the handler, while showing waits for the timer: still hidden at 4.8 s,
// shown at 5.1 s.
TEST_F(AdsRewarded, AfterItsFullScreenViewTheBannerReloadsHiddenAndShowsFiveSecondsLater) {
  wrapper->ShowBanner();
  const int loads = ads->bannerLoads;
  ads->deliver([](engine::AdListener& l) { l.onBannerScreenDismissed(); });
  EXPECT_EQ(ads->bannerLoads, loads + 1);
  EXPECT_FALSE(ads->bannerShown);
  runFor(rt, 4.8f);
  EXPECT_FALSE(ads->bannerShown);
  runFor(rt, 0.3f);
  EXPECT_TRUE(ads->bannerShown);
  // Showing uses the banner loaded at the dismissal and does not load another.
  EXPECT_EQ(ads->bannerLoads, loads + 1);
}

TEST_F(AdsRewarded, ClicksAreCountedByTheAnalyticsSender) {
  ads->deliver([](engine::AdListener& l) { l.onBannerClicked(); });
  ads->deliver([](engine::AdListener& l) { l.onInterstitialClicked(); });
  std::vector<std::string> names;
  for (const auto& e : appAnalytics->events) names.push_back(e.name);
  // "login" comes from the sender's own start, so the banner click is event 1 and the interstitial
  // click event 2.
  EXPECT_THAT(names, ElementsAre("login", "AdBannerClicked", "AdClicked"));
  EXPECT_TRUE(appAnalytics->events[1].params.empty());
}

TEST_F(AdsRewarded, WithoutAnAnalyticsSenderAClickDoesNothingElse) {
  // With the sender gone the click handlers have no one to report to and must get by without it.
  // The count is taken only after the frame that removes it.
  AnalyticsManager::Instance.get()->gameObject().destroy();
  rt.frame(1 / 60.0f);
  const std::size_t before = appAnalytics->events.size();
  ads->deliver([](engine::AdListener& l) { l.onBannerClicked(); });
  ads->deliver([](engine::AdListener& l) { l.onInterstitialClicked(); });
  EXPECT_EQ(appAnalytics->events.size(), before);
}

TEST_F(AdsRewarded, PassesTheAppsPauseToTheNetwork) {
  // The pause reaches the network within the call; no frame is needed.
  rt.setApplicationPaused(true);
  EXPECT_TRUE(ads->paused);
  rt.setApplicationPaused(false);
  EXPECT_FALSE(ads->paused);
}

// Every handler writes a line naming its event, with what the event carries.
struct LoggedEvent {
  const char* name;
  std::function<void(engine::AdListener&)> event;
  // Pieces that must all occur in the line, in whatever order.
  std::vector<std::string> parts;
};

class AdsEventLog : public AdsRewarded, public testing::WithParamInterface<LoggedEvent> {};

TEST_P(AdsEventLog, NamesTheEvent) {
  // Capturing starts after start-up, so the first line is the one the event caused. Only that line
  // is checked, as a handler may do more work afterwards.
  testing_support::LogCapture log(rt.log());
  ads->deliver(GetParam().event);
  // Stops the test here, since front() on an empty list would be undefined behaviour.
  ASSERT_FALSE(log.lines().empty());
  const std::string& line = log.lines().front();
  for (const std::string& part : GetParam().parts) EXPECT_THAT(line, testing::HasSubstr(part));
}

using L = engine::AdListener;
// The failure rows look for both the code and the message, so a handler that logs only one of them
// fails.
const engine::AdError kError{520, "Network error"};
// One row for each event handled. The rows with values, such as 25 "Coins", check that what the
// event carries is written as well as its name.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsEventLog,
    testing::Values(
        LoggedEvent{"bannerLoaded", [](L& l) { l.onBannerLoaded(); }, {"BannerAdLoadedEvent"}},
        LoggedEvent{"bannerLoadFailed",
                    [](L& l) { l.onBannerLoadFailed(kError); },
                    {"BannerAdLoadFailedEvent", "520", "Network error"}},
        LoggedEvent{"bannerClicked", [](L& l) { l.onBannerClicked(); }, {"BannerAdClickedEvent"}},
        LoggedEvent{"bannerPresented",
                    [](L& l) { l.onBannerScreenPresented(); },
                    {"BannerAdScreenPresentedEvent"}},
        LoggedEvent{"bannerDismissed",
                    [](L& l) { l.onBannerScreenDismissed(); },
                    {"BannerAdScreenDismissedEvent"}},
        LoggedEvent{"bannerLeft",
                    [](L& l) { l.onBannerLeftApplication(); },
                    {"BannerAdLeftApplicationEvent"}},
        LoggedEvent{"interstitialReady",
                    [](L& l) { l.onInterstitialReady(); },
                    {"InterstitialAdReadyEvent"}},
        LoggedEvent{"interstitialLoadFailed",
                    [](L& l) { l.onInterstitialLoadFailed(kError); },
                    {"InterstitialAdLoadFailedEvent", "520", "Network error"}},
        LoggedEvent{"interstitialShown",
                    [](L& l) { l.onInterstitialShowSucceeded(); },
                    {"InterstitialAdShowSucceededEvent"}},
        LoggedEvent{"interstitialShowFailed",
                    [](L& l) { l.onInterstitialShowFailed(kError); },
                    {"InterstitialAdShowFailedEvent", "520", "Network error"}},
        LoggedEvent{"interstitialClicked",
                    [](L& l) { l.onInterstitialClicked(); },
                    {"InterstitialAdClickedEvent"}},
        LoggedEvent{"interstitialOpened",
                    [](L& l) { l.onInterstitialOpened(); },
                    {"InterstitialAdOpenedEvent"}},
        LoggedEvent{"interstitialClosed",
                    [](L& l) { l.onInterstitialClosed(); },
                    {"InterstitialAdClosedEvent"}},
        LoggedEvent{"interstitialRewarded",
                    [](L& l) { l.onInterstitialRewarded(); },
                    {"InterstitialAdRewardedEvent"}},
        LoggedEvent{"availability",
                    [](L& l) { l.onRewardedVideoAvailabilityChanged(true); },
                    {"RewardedVideoAvailabilityChangedEvent", "true"}},
        LoggedEvent{
            "videoOpened", [](L& l) { l.onRewardedVideoOpened(); }, {"RewardedVideoAdOpenedEvent"}},
        LoggedEvent{"videoRewarded",
                    [](L& l) { l.onRewardedVideoRewarded("Coins", 25); },
                    {"RewardedVideoAdRewardedEvent", "25", "Coins"}},
        LoggedEvent{
            "videoClosed", [](L& l) { l.onRewardedVideoClosed(); }, {"RewardedVideoAdClosedEvent"}},
        LoggedEvent{"videoStarted",
                    [](L& l) { l.onRewardedVideoStarted(); },
                    {"RewardedVideoAdStartedEvent"}},
        LoggedEvent{
            "videoEnded", [](L& l) { l.onRewardedVideoEnded(); }, {"RewardedVideoAdEndedEvent"}},
        LoggedEvent{"videoShowFailed",
                    [](L& l) { l.onRewardedVideoShowFailed(kError); },
                    {"RewardedVideoAdShowFailedEvent", "520", "Network error"}},
        LoggedEvent{"videoClicked",
                    [](L& l) { l.onRewardedVideoClicked("Coins"); },
                    {"RewardedVideoAdClickedEvent", "Coins"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
