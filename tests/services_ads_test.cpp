// The ad wrapper's rewarded video: what reaches the latest request's
// callback and `Result` for each ending the network reports, the answer
// when no video is ready, and a gone wrapper leaving the network alone.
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

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A runtime with a scripted network, the app analytics channel recorded
// and one started wrapper.
class AdsRewarded : public testing::Test {
protected:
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
  int videoRewardEvents() const {
    int n = 0;
    for (const auto& e : appAnalytics->events) n += e.name == "VideoReward";
    return n;
  }

  engine::Runtime rt;
  engine::ScriptedAdNetwork* ads;
  engine::RecordingAnalytics* appAnalytics;
  AdsManager* wrapper;
  std::vector<bool> heard;
};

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
  const char* name;
  bool resultBefore; // left over from an earlier payout nobody cleared
  std::function<void(engine::ScriptedAdNetwork&)> events;
  std::vector<bool> heard;
  bool resultAfter;
  friend void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }
};

class AdsRewardedEnding : public AdsRewarded, public testing::WithParamInterface<Ending> {};

TEST_P(AdsRewardedEnding, ReachesTheCallbackAndResult) {
  const Ending& c = GetParam();
  wrapper->Result = c.resultBefore;
  request();
  EXPECT_EQ(ads->videosShown, 1);
  EXPECT_THAT(heard, IsEmpty()); // the outcome comes with the events
  c.events(*ads);
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(wrapper->Result, c.resultAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardedEnding,
    testing::Values(
        Ending{"payoutThenClose",
               false,
               [](engine::ScriptedAdNetwork& n) {
                 n.payOut();
                 n.close();
               },
               {true},
               true},
        Ending{"closeThenPayout",
               false,
               [](engine::ScriptedAdNetwork& n) {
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

TEST_F(AdsRewarded, StartingAVideoSendsVideoRewardOnce) {
  request();
  EXPECT_EQ(videoRewardEvents(), 1);
}

TEST_F(AdsRewarded, WithoutAVideoAnswersFalseBeforeReturning) {
  ads->rewardedAvailable = false;
  EXPECT_FALSE(wrapper->IsAdReady());
  request();
  EXPECT_THAT(heard, ElementsAre(false));
  EXPECT_EQ(ads->videosShown, 0);
  EXPECT_EQ(videoRewardEvents(), 0);
}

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
  second.add<AdsManager>();
  rt.frame(1 / 60.0f);
  EXPECT_EQ(AdsManager::Instance.get(), wrapper); // the later one does not register
  EXPECT_EQ(ads->listenerCount(), 2u);
  second.destroy();
  rt.frame(1 / 60.0f);
  EXPECT_EQ(ads->listenerCount(), 1u);
  wrapper->gameObject().destroy();
  rt.frame(1 / 60.0f);
  EXPECT_EQ(ads->listenerCount(), 0u);
  ads->payOut(); // reaches nobody
}

struct InterstitialCase {
  bool ready;
  int shown, loads;
  friend void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << (c.ready ? "ready" : "notReady");
  }
};

class AdsInterstitial : public AdsRewarded, public testing::WithParamInterface<InterstitialCase> {};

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

} // namespace
