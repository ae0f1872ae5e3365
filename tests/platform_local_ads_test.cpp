// The local ad network: loads on its own clock, the rewarded video,
// interstitial and banner flows with the events a vendor's SDK sends in
// their order, presses on its views, listeners that leave mid-delivery,
// and the real ad wrapper driven by it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/ads/local_ad_network.h"
#include "services/ads_manager.h"
#include "support/log_capture.h"

namespace {

using platform::AdRect;
using platform::AdSettings;
using platform::AdView;
using platform::LocalAdNetwork;
using testing::ElementsAre;
using testing::IsEmpty;
namespace layout = platform::ad_layout;

// What start passes to init unless a test names other kinds. With "rewardedvideo" among them a
// video starts loading by itself, and its events then mix with those of the ad under test.
constexpr std::array<std::string_view, 3> kAllKinds{"rewardedvideo", "interstitial", "banner"};

// Puts an error into one comparable string: code 509 with "No fill" for "Banner.LoadFailed"
// becomes "Banner.LoadFailed(509 No fill)". The expected lists below rely on this exact form.
std::string failed(std::string_view event, const engine::AdError& e) {
  return std::string(event) + "(" + std::to_string(e.code) + " " + e.description + ")";
}

// Writes down every event it hears, by name.
struct Recorder : engine::AdListener {
  // In order of arrival, across all ad kinds, so one list comparison checks both which events came
  // and their sequence.
  std::vector<std::string> events;
  void add(std::string e) { events.push_back(std::move(e)); }

  void onBannerLoaded() override { add("Banner.Loaded"); }
  void onBannerLoadFailed(const engine::AdError& e) override {
    add(failed("Banner.LoadFailed", e));
  }
  void onBannerClicked() override { add("Banner.Clicked"); }
  void onBannerScreenPresented() override { add("Banner.ScreenPresented"); }
  void onBannerScreenDismissed() override { add("Banner.ScreenDismissed"); }
  void onBannerLeftApplication() override { add("Banner.LeftApplication"); }

  void onInterstitialReady() override { add("Interstitial.Ready"); }
  void onInterstitialLoadFailed(const engine::AdError& e) override {
    add(failed("Interstitial.LoadFailed", e));
  }
  void onInterstitialShowSucceeded() override { add("Interstitial.ShowSucceeded"); }
  void onInterstitialShowFailed(const engine::AdError& e) override {
    add(failed("Interstitial.ShowFailed", e));
  }
  void onInterstitialClicked() override { add("Interstitial.Clicked"); }
  void onInterstitialOpened() override { add("Interstitial.Opened"); }
  void onInterstitialClosed() override { add("Interstitial.Closed"); }
  void onInterstitialRewarded() override { add("Interstitial.Rewarded"); }

  void onRewardedVideoAvailabilityChanged(bool available) override {
    add(available ? "Video.Available(true)" : "Video.Available(false)");
  }
  void onRewardedVideoOpened() override { add("Video.Opened"); }
  // Name and amount go into the text, so "Video.Rewarded(Coins 3)" also proves that the settings'
  // reward reached the listener.
  void onRewardedVideoRewarded(std::string_view name, int amount) override {
    add("Video.Rewarded(" + std::string(name) + " " + std::to_string(amount) + ")");
  }
  void onRewardedVideoClosed() override { add("Video.Closed"); }
  void onRewardedVideoStarted() override { add("Video.Started"); }
  void onRewardedVideoEnded() override { add("Video.Ended"); }
  void onRewardedVideoShowFailed(const engine::AdError& e) override {
    add(failed("Video.ShowFailed", e));
  }
  void onRewardedVideoClicked(std::string_view name) override {
    add("Video.Clicked(" + std::string(name) + ")");
  }
};

// Presses the middle of the rectangle and returns whether the network took the press. False means
// that it belongs to the game.
bool tapOn(LocalAdNetwork& network, const AdRect& r) {
  return network.press(r.x + r.w / 2, r.y + r.h / 2);
}

// A network on a hand-turned clock with one recording listener.
class LocalAdFixture : public testing::Test {
protected:
  // The clock is a lambda over this fixture's now, so adding to now moves the network's time
  // without any real waiting. The fixed default seed makes chance outcomes repeat from run to run.
  std::unique_ptr<LocalAdNetwork> make(AdSettings s, std::uint64_t seed = 1) {
    return std::make_unique<LocalAdNetwork>(std::move(s), seed, log, [this] { return now; });
  }
  // Passing {} for the kinds gives an empty list, so no video loads and the events heard are those
  // of the calls the test makes.
  void start(AdSettings s = {}, std::span<const std::string_view> kinds = kAllKinds) {
    ads = make(std::move(s));
    // The listener joins before init, so it cannot miss an event that init sets off.
    ads->addListener(heard);
    ads->init("85460dcd", kinds);
  }
  // Time passes; nothing is delivered.
  void wait(double seconds) {
    // The clock has to move before advance, which compares it with what is due. Advance changes
    // the network's state and queues events; handing them out is left to deliver.
    now += seconds;
    ads->advance();
  }
  // Delivers, and returns what the listener heard since the last call.
  std::vector<std::string> deliver() {
    ads->deliver();
    // Taking the list empties it, so each call returns a fresh batch. Tests also call this just to
    // drop events they do not care about.
    return std::exchange(heard.events, {});
  }
  bool tap(const AdRect& r) { return tapOn(*ads, r); }
  // Counts lines that contain the text, not occurrences, so a line holding it twice counts once.
  int logged(std::string_view part) const {
    int n = 0;
    for (const std::string& line : capture.lines()) n += line.find(part) != std::string::npos;
    return n;
  }
  // Expects a load that has just begun and an empty queue, because the delivery must hold this one
  // event. A failed ASSERT leaves this helper but not the test that called it.
  void watchUntilAvailable() {
    wait(ads->settings().loadDelay);
    ASSERT_THAT(deliver(), ElementsAre("Video.Available(true)"));
  }

  double now = 100;
  engine::Log log;
  testing_support::LogCapture capture{log};
  Recorder heard;
  // Declared last and so destroyed first: the network was given log and heard by reference, and
  // its clock reads now.
  std::unique_ptr<LocalAdNetwork> ads;
};

// --- Rewarded video ------------------------------------------------------------

using LocalAdVideo = LocalAdFixture;

TEST_F(LocalAdVideo, LoadsByItselfAfterInitAndFillsAfterTheLoadDelay) {
  start({.loadDelay = 2});
  EXPECT_EQ(logged("LocalAds: loading a rewarded video"), 1);
  wait(1.9);
  EXPECT_FALSE(ads->isRewardedVideoAvailable());
  EXPECT_THAT(deliver(), IsEmpty());

  wait(0.1);
  EXPECT_TRUE(ads->isRewardedVideoAvailable()); // the state now, events later
  EXPECT_THAT(heard.events, IsEmpty());
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(true)"));
  EXPECT_TRUE(capture.has({"LocalAds: rewarded video availability changed: true"}));
}

TEST_F(LocalAdVideo, WatchedToItsEndPaysOutAndStaysUpUntilClosed) {
  start({.videoSeconds = 5, .rewardName = "Coins", .rewardAmount = 3});
  watchUntilAvailable();

  ads->showRewardedVideo();
  EXPECT_THAT(heard.events, IsEmpty()); // nothing inside the call
  // The video is used up at the moment of the show, before the listener has been told that
  // availability changed.
  EXPECT_FALSE(ads->isRewardedVideoAvailable());
  EXPECT_EQ(ads->view().screen, AdView::Screen::RewardedVideo);
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(false)", "Video.Opened", "Video.Started"));

  ads->onApplicationPause(true); // the window pauses the app under the video
  // The pause does not stop the countdown: after 2 of 5 seconds, 3 are left and progress is 2 / 5
  // = 0.4.
  wait(2);
  EXPECT_DOUBLE_EQ(ads->view().secondsLeft, 3);
  EXPECT_DOUBLE_EQ(ads->view().progress, 0.4);
  EXPECT_FALSE(ads->view().watched);
  // A click reports the reward's name and leaves the video running; the view stays up and the
  // remaining 3 seconds still count.
  EXPECT_TRUE(tap(layout::kAction));
  EXPECT_THAT(deliver(), ElementsAre("Video.Clicked(Coins)"));

  wait(3);
  EXPECT_TRUE(ads->view().watched);
  EXPECT_DOUBLE_EQ(ads->view().secondsLeft, 0);
  EXPECT_DOUBLE_EQ(ads->view().progress, 1);
  EXPECT_THAT(deliver(), ElementsAre("Video.Ended", "Video.Rewarded(Coins 3)"));
  // Long enough for another video to load if one had been started at the show or at the end. The
  // empty delivery shows that loading waits for the close.
  wait(30);
  EXPECT_EQ(ads->view().screen, AdView::Screen::RewardedVideo);
  EXPECT_THAT(deliver(), IsEmpty());

  EXPECT_TRUE(tap(layout::kClose));
  EXPECT_EQ(ads->view().screen, AdView::Screen::None);
  EXPECT_THAT(deliver(), ElementsAre("Video.Closed"));
  watchUntilAvailable(); // the next one loads after the close
}

TEST_F(LocalAdVideo, TheWaitForTheNextEventCoversLoadsQueuedEventsAndTheCountdown) {
  start({.videoSeconds = 5, .loadDelay = 2});
  EXPECT_DOUBLE_EQ(ads->secondsToNext(), 2); // the first load
  wait(2);
  EXPECT_EQ(ads->secondsToNext(), 0); // its event waits for a delivery
  deliver();
  // With no load running, the queue empty and no view up, time alone brings nothing, so a caller
  // may sleep until there is input.
  EXPECT_EQ(ads->secondsToNext(), std::numeric_limits<double>::infinity());
  ads->showRewardedVideo();
  // Empties the queue, so that the zero below can come from the countdown alone and not from
  // waiting events.
  deliver();
  wait(1);
  EXPECT_EQ(ads->secondsToNext(), 0); // the countdown on screen changes every frame
  wait(4);
  deliver();
  EXPECT_TRUE(ads->view().watched);
  // A watched video waits for a press on its close control, which no clock can foretell.
  EXPECT_EQ(ads->secondsToNext(), std::numeric_limits<double>::infinity());
}

TEST_F(LocalAdVideo, ClosedBeforeItsEndPaysNothing) {
  start({.videoSeconds = 5});
  watchUntilAvailable();
  ads->showRewardedVideo();
  // A tenth of a second short of the end, so neither Ended nor Rewarded may appear.
  wait(4.9);
  EXPECT_TRUE(tap(layout::kClose));
  wait(10);
  // The whole run comes in one delivery, which also shows that the queue keeps the order in which
  // things happened. The last event is the next video, loaded during the 10 seconds after the
  // close.
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(false)", "Video.Opened", "Video.Started",
                                     "Video.Closed", "Video.Available(true)"));
}

// The chances a case sets (a table of whole settings, with their texts,
// trips GCC 12's uninitialised-use warning in release builds).
struct Rates {
  // By default each load fills and nothing fails; a case names just the chance it changes. The
  // settings not listed here keep their own defaults.
  double fill = 1, loadFail = 0, showFail = 0;
  AdSettings settings() const {
    AdSettings s;
    s.fill = fill;
    s.loadFail = loadFail;
    s.showFail = showFail;
    return s;
  }
};

// A show that must fail, with the events expected right after it and those of the following load
// delay. An empty second list means that silence is expected.
struct VideoShowCase {
  const char* name;
  Rates rates;
  double waitBeforeShow;
  std::vector<std::string> afterShow;
  std::vector<std::string> aLoadLater; // once a load delay has passed
};

class LocalAdVideoShowFailure : public LocalAdFixture,
                                public testing::WithParamInterface<VideoShowCase> {};

TEST_P(LocalAdVideoShowFailure, ReportsShowFailedAndShowsNothing) {
  const VideoShowCase& c = GetParam();
  start(c.rates.settings());
  wait(c.waitBeforeShow);
  // Drops what was heard before the show, such as Video.Available(true) in the ShowFails case, so
  // the next delivery holds the show's events alone.
  deliver();
  ads->showRewardedVideo();
  EXPECT_THAT(deliver(), testing::ElementsAreArray(c.afterShow));
  EXPECT_EQ(ads->view().screen, AdView::Screen::None);
  wait(c.rates.settings().loadDelay);
  // For NoneLoadedYet this is the load begun at init, which the failed show left running. For
  // NoFill nothing is heard, since availability was false all along.
  EXPECT_THAT(deliver(), testing::ElementsAreArray(c.aLoadLater));
}

// With an empty prefix the case name has to tell the tests apart, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    , LocalAdVideoShowFailure,
    testing::Values(
        VideoShowCase{"NoneLoadedYet",
                      {},
                      0.5,
                      {"Video.ShowFailed(509 No video to show)"},
                      {"Video.Available(true)"}},
        VideoShowCase{"NoFill", {.fill = 0}, 5, {"Video.ShowFailed(509 No video to show)"}, {}},
        // A video that fails to show is used up; the next one loads.
        VideoShowCase{"ShowFails",
                      {.showFail = 1},
                      1,
                      {"Video.Available(false)", "Video.ShowFailed(510 Video failed to show)"},
                      {"Video.Available(true)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdVideo, AFailedLoadIsTriedAgainAfterTheRetryDelayWithoutLimit) {
  start({.fill = 0, .loadDelay = 1, .retryDelay = 10});
  for (int i = 0; i < 120; ++i) wait(0.5); // 60 s: loads start at 0, 11, 22, 33, 44, 55
  EXPECT_EQ(logged("LocalAds: loading a rewarded video"), 6);
  // A round takes 1 s of loading and 10 s of waiting. The sixth load fails at 56 s, within the 60,
  // and a seventh would start at 66, so starts and failures are equal in number.
  EXPECT_EQ(logged("LocalAds: rewarded video load failed: 509 No fill; next try in 10 s"), 6);
  EXPECT_FALSE(ads->isRewardedVideoAvailable());
  EXPECT_THAT(deliver(), IsEmpty()); // availability never changed
}

TEST_F(LocalAdVideo, ZeroDelaysRetryOncePerFrameInsteadOfSpinning) {
  // With both delays at zero something is due at every moment, so an advance that worked on until
  // nothing was due would not return.
  start({.loadFail = 1, .loadDelay = 0, .retryDelay = 0});
  for (int i = 0; i < 4; ++i) wait(0);
  // Four advances bring two failures: ending a load and starting the next take separate advances.
  EXPECT_EQ(logged("520 Network error"), 2);
}

// --- Interstitial -----------------------------------------------------------------

using LocalAdInterstitial = LocalAdFixture;

TEST_F(LocalAdInterstitial, LoadsOnRequestShowsAndCloses) {
  start();
  EXPECT_FALSE(ads->isInterstitialReady());
  ads->loadInterstitial();
  ads->loadInterstitial(); // one is loading already
  wait(1);
  EXPECT_TRUE(ads->isInterstitialReady());
  ads->loadInterstitial(); // one is ready already
  // Gives a second load, had the extra calls started one, the time to report itself.
  wait(1);
  EXPECT_EQ(logged("LocalAds: loading an interstitial"), 1);
  // The video comes first because its load began at init, before the interstitial was asked for.
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(true)", "Interstitial.Ready"));

  ads->showInterstitial();
  EXPECT_FALSE(ads->isInterstitialReady());
  EXPECT_EQ(ads->view().screen, AdView::Screen::Interstitial);
  EXPECT_TRUE(tap(layout::kAction));
  EXPECT_TRUE(tap(layout::kClose));
  EXPECT_EQ(ads->view().screen, AdView::Screen::None);
  // Opened is sent before ShowSucceeded, and the click does not close the view: Closed comes from
  // the second press.
  EXPECT_THAT(deliver(), ElementsAre("Interstitial.Opened", "Interstitial.ShowSucceeded",
                                     "Interstitial.Clicked", "Interstitial.Closed"));
}

TEST_F(LocalAdInterstitial, ShowFailsWhenNoneIsLoadedOrByChance) {
  // No kinds are named at init, yet loadInterstitial works all the same: the list does not limit
  // loads made on request.
  start({.showFail = 1}, {});
  ads->showInterstitial();
  ads->loadInterstitial();
  wait(1);
  ads->showInterstitial();
  EXPECT_FALSE(ads->isInterstitialReady()); // used up
  EXPECT_EQ(ads->view().screen, AdView::Screen::None);
  // The failed show used the interstitial up, so this third call reports 509, none loaded, rather
  // than 510 again.
  ads->showInterstitial();
  EXPECT_THAT(deliver(), ElementsAre("Interstitial.ShowFailed(509 No interstitial is loaded)",
                                     "Interstitial.Ready",
                                     "Interstitial.ShowFailed(510 Interstitial failed to show)",
                                     "Interstitial.ShowFailed(509 No interstitial is loaded)"));
}

TEST_F(LocalAdInterstitial, CannotShowOverARewardedVideo) {
  start();
  ads->loadInterstitial();
  wait(1);
  ads->showRewardedVideo();
  deliver();
  ads->showInterstitial();
  // The refusal comes before the interstitial is used, unlike a show that fails by chance, which
  // costs the loaded ad.
  EXPECT_THAT(deliver(), ElementsAre("Interstitial.ShowFailed(512 Another ad is showing)"));
  EXPECT_TRUE(ads->isInterstitialReady()); // still there for later
}

// --- Load failures, for both kinds loaded on request ----------------------------

struct LoadFailureCase {
  const char* name;
  Rates rates;
  // Code and description as failed() writes them between the brackets, so one text serves for both
  // the interstitial's and the banner's event.
  std::string error;
};

class LocalAdLoadFailure : public LocalAdFixture,
                           public testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LocalAdLoadFailure, ReportsTheErrorAndDoesNotRetryByItself) {
  start(GetParam().rates.settings(), {});
  ads->loadInterstitial();
  ads->loadBanner();
  ads->displayBanner();
  wait(1);
  // Both loads end within the same wait; their reports follow the order of the requests.
  EXPECT_THAT(deliver(), ElementsAre("Interstitial.LoadFailed(" + GetParam().error + ")",
                                     "Banner.LoadFailed(" + GetParam().error + ")"));
  EXPECT_FALSE(ads->isInterstitialReady());
  EXPECT_FALSE(ads->view().bannerShown);
  // Rewarded videos retry by themselves after a failure. Loads made on request do not, so even a
  // long wait stays silent until the caller asks again.
  wait(100);
  EXPECT_THAT(deliver(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , LocalAdLoadFailure,
    testing::Values(LoadFailureCase{"NetworkError", {.loadFail = 1}, "520 Network error"},
                    LoadFailureCase{"NoFill", {.fill = 0}, "509 No fill"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Banner -------------------------------------------------------------------------

using LocalAdBanner = LocalAdFixture;

TEST_F(LocalAdBanner, VisibilityAndLoadingAreIndependent) {
  start({}, {});
  ads->loadBanner();
  ads->displayBanner(); // visible before it has loaded
  EXPECT_FALSE(ads->view().bannerShown);
  wait(1);
  // The earlier displayBanner call is remembered, so the banner appears as soon as its load ends,
  // without another call.
  EXPECT_TRUE(ads->view().bannerShown);
  EXPECT_THAT(deliver(), ElementsAre("Banner.Loaded"));

  ads->hideBanner();
  EXPECT_FALSE(ads->view().bannerShown);
  ads->displayBanner(); // still loaded: no new load
  EXPECT_TRUE(ads->view().bannerShown);

  // The wrapper's reload: destroy, load, hide; its display later shows it.
  ads->destroyBanner();
  // Destroying dropped the loaded banner, so this starts a real load and a second Banner.Loaded is
  // due.
  ads->loadBanner();
  ads->hideBanner();
  wait(1);
  EXPECT_FALSE(ads->view().bannerShown);
  ads->displayBanner();
  EXPECT_TRUE(ads->view().bannerShown);
  // Covers everything since the first delivery: one event for the reload, and none for hiding or
  // for either display.
  EXPECT_THAT(deliver(), ElementsAre("Banner.Loaded"));
}

TEST_F(LocalAdBanner, ADestroyedBannersPendingLoadNeverReports) {
  start({}, {});
  ads->loadBanner();
  ads->displayBanner();
  wait(0.5);
  ads->destroyBanner();
  wait(5);
  EXPECT_FALSE(ads->view().bannerShown);
  EXPECT_THAT(deliver(), IsEmpty());

  ads->loadBanner();
  wait(0.5);
  ads->destroyBanner();
  // Traced from the first load at 0: it is replaced at 0.5, its moment passes in silence at 1.0,
  // and the second load reports at 1.5. A leftover timer from the first would report half a second
  // early.
  ads->loadBanner(); // the first load's moment passes without a report
  wait(0.5);
  EXPECT_THAT(deliver(), IsEmpty());
  wait(0.5);
  EXPECT_THAT(deliver(), ElementsAre("Banner.Loaded"));
  // displayBanner was called once, near the top; neither of the two destroys took that wish back.
  EXPECT_TRUE(ads->view().bannerShown); // visibility survived it all
}

TEST_F(LocalAdBanner, IsHiddenWhileAFullScreenViewIsUp) {
  start();
  ads->loadBanner();
  ads->displayBanner();
  wait(1);
  EXPECT_TRUE(ads->view().bannerShown);
  ads->showRewardedVideo();
  // The view hides the banner without clearing its loaded or visible state, which is why closing
  // brings it back with no further call.
  EXPECT_FALSE(ads->view().bannerShown);
  tap(layout::kClose);
  EXPECT_TRUE(ads->view().bannerShown);
}

struct BannerPageCase {
  const char* name;
  // The control on the banner's page that is pressed to leave it.
  AdRect control;
  std::vector<std::string> events;
  // How many log lines announce the advertiser's page: one when the visit control is pressed, none
  // for a plain close.
  int advertiserLines;
};

class LocalAdBannerPage : public LocalAdFixture,
                          public testing::WithParamInterface<BannerPageCase> {};

TEST_P(LocalAdBannerPage, APressOpensThePageAndItsControlsDismissIt) {
  start({}, {});
  ads->loadBanner();
  ads->displayBanner();
  wait(1);
  deliver();

  EXPECT_TRUE(tap(layout::kBanner));
  EXPECT_EQ(ads->view().screen, AdView::Screen::BannerPage);
  EXPECT_FALSE(ads->view().bannerShown);
  EXPECT_THAT(deliver(), ElementsAre("Banner.Clicked", "Banner.ScreenPresented"));
  EXPECT_TRUE(ads->press(0.5f, 0.5f)); // on no control: taken, nothing happens
  EXPECT_EQ(ads->view().screen, AdView::Screen::BannerPage);

  EXPECT_TRUE(tap(GetParam().control));
  EXPECT_EQ(ads->view().screen, AdView::Screen::None);
  EXPECT_TRUE(ads->view().bannerShown);
  // With Visit, LeftApplication has to come before ScreenDismissed. Either control takes the page
  // down and brings the banner back.
  EXPECT_THAT(deliver(), testing::ElementsAreArray(GetParam().events));
  EXPECT_EQ(logged("LocalAds: the advertiser's page would open now"), GetParam().advertiserLines);
}

INSTANTIATE_TEST_SUITE_P(
    , LocalAdBannerPage,
    testing::Values(BannerPageCase{"Visit",
                                   layout::kAction,
                                   {"Banner.LeftApplication", "Banner.ScreenDismissed"},
                                   1},
                    BannerPageCase{"Close", layout::kClose, {"Banner.ScreenDismissed"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Presses --------------------------------------------------------------------------

using LocalAdPress = LocalAdFixture;

TEST_F(LocalAdPress, TakenOnlyByAFullScreenViewOrTheShownBanner) {
  start({}, {});
  EXPECT_FALSE(tap(layout::kBanner)); // no banner
  ads->loadBanner();
  wait(1);
  // Being loaded is not enough: a banner that is not on screen must leave the press to the game.
  EXPECT_FALSE(tap(layout::kBanner)); // loaded but hidden
  ads->displayBanner();
  EXPECT_FALSE(ads->press(0.5f, 0.5f)); // the game's own
  EXPECT_FALSE(tap(layout::kClose));    // no view up
  // Drops Banner.Loaded, so the last check sees only the interstitial's events.
  deliver();

  ads->loadInterstitial();
  wait(1);
  ads->showInterstitial();
  EXPECT_TRUE(ads->press(0.5f, 0.5f));
  EXPECT_TRUE(ads->press(0.0f, 0.0f));
  EXPECT_TRUE(tap(layout::kBanner)); // under the view: not a banner click
  // None of the three presses left an event. They were taken merely to keep them from what lies
  // under the view.
  EXPECT_THAT(deliver(), ElementsAre("Interstitial.Ready", "Interstitial.Opened",
                                     "Interstitial.ShowSucceeded"));
}

// --- Init ----------------------------------------------------------------------------

using LocalAdInit = LocalAdFixture;

TEST_F(LocalAdInit, CallsBeforeInitAreIgnoredWithALineEach) {
  // Uses make and not start, because start would call init.
  ads = make({});
  ads->addListener(heard);
  ads->onApplicationPause(true);
  ads->loadBanner();
  ads->displayBanner();
  ads->hideBanner();
  ads->destroyBanner();
  ads->loadInterstitial();
  ads->showInterstitial();
  ads->showRewardedVideo();
  EXPECT_FALSE(ads->isInterstitialReady());
  EXPECT_FALSE(ads->isRewardedVideoAvailable());
  wait(100);
  EXPECT_THAT(deliver(), IsEmpty());
  // Seven load, show and visibility calls and the two availability questions below them make nine.
  // The application pause is not among them; it is accepted before init and logs its own line.
  EXPECT_EQ(logged("ignored: not initialised"), 9);
  EXPECT_EQ(logged("LocalAds: loadBanner ignored: not initialised"), 1);
  EXPECT_EQ(logged("LocalAds: application paused"), 1);
  // None of the ignored calls is remembered, so no load has begun, even after 100 seconds.
  EXPECT_EQ(logged("loading"), 0);
}

TEST_F(LocalAdInit, ASecondInitKeepsEverythingAsItIs) {
  start();
  ads->loadInterstitial();
  wait(1);
  // Called while two events are still queued: the delivery below shows that the queue survives as
  // well as both loaded ads.
  ads->init("85460dcd", kAllKinds);
  EXPECT_TRUE(ads->isRewardedVideoAvailable());
  EXPECT_TRUE(ads->isInterstitialReady());
  // Time enough for a wrongly restarted load to show up as another event or log line.
  wait(10);
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(true)", "Interstitial.Ready"));
  EXPECT_EQ(logged("LocalAds: loading a rewarded video"), 1);
  EXPECT_EQ(logged("LocalAds: init again with app key \"85460dcd\""), 1);
}

TEST_F(LocalAdInit, WithoutTheRewardedVideoKindNoVideoLoads) {
  start({}, std::array<std::string_view, 1>{"banner"});
  wait(10);
  EXPECT_FALSE(ads->isRewardedVideoAvailable());
  EXPECT_EQ(logged("LocalAds: init with app key \"85460dcd\", ad kinds banner"), 1);
}

// An app key and how many warnings init should log about it.
struct AppKeyCase {
  const char* name;
  const char* key;
  int warnings;
};

class LocalAdAppKey : public LocalAdFixture, public testing::WithParamInterface<AppKeyCase> {};

// A malformed key gets a warning but is not refused: the ordinary init line is expected in every
// case.
TEST_P(LocalAdAppKey, InitNamesKeyAndKindsAndWarnsOfAMalformedKey) {
  ads = make({});
  ads->init(GetParam().key, kAllKinds);
  EXPECT_EQ(logged("LocalAds: init with app key \"" + std::string(GetParam().key) +
                   "\", ad kinds rewardedvideo, interstitial, banner"),
            1);
  EXPECT_EQ(logged("LocalAds: warning: app key"), GetParam().warnings);
}

// The two accepted keys have eight hex digits, in either letter case. The others break that by a
// letter g, by seven or nine characters, or by being empty.
INSTANTIATE_TEST_SUITE_P(
    , LocalAdAppKey,
    testing::Values(AppKeyCase{"LowerHex", "85460dcd", 0}, AppKeyCase{"UpperHex", "85460DCD", 0},
                    AppKeyCase{"NotHex", "85460dcg", 1}, AppKeyCase{"TooShort", "85460dc", 1},
                    AppKeyCase{"TooLong", "85460dcd0", 1}, AppKeyCase{"Empty", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Chance ---------------------------------------------------------------------------

using LocalAdRandom = LocalAdFixture;

TEST_F(LocalAdRandom, ASeedReplaysItsOutcomes) {
  const auto outcomes = [this](std::uint64_t seed) {
    // Each run gets a new network with its own seed, so no chance drawn in one run can affect
    // another.
    auto network = make({.fill = 0.5}, seed);
    Recorder r;
    network->addListener(r);
    // No kinds, so no video load mixes its events or chances into the interstitials'.
    network->init("85460dcd", {});
    for (int i = 0; i < 30; ++i) {
      network->loadInterstitial();
      now += 1;
      // Moves the network on and delivers in one call, so the result of this round's load is heard
      // here; a show or close below is heard in the next round.
      network->update();
      if (network->isInterstitialReady()) network->showInterstitial();
      // Clears the screen for the next round. When the load failed there is no view, and the press
      // does nothing.
      tapOn(*network, layout::kClose);
    }
    return r.events;
  };
  const std::vector<std::string> first = outcomes(7);
  // The shared clock has moved on 30 seconds by the second run, so equal results also show that
  // outcomes do not hang on the absolute time.
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
  // Both outcomes must occur, or the comparisons above could pass or fail on a run with no variety
  // in it.
  EXPECT_THAT(first, testing::Contains("Interstitial.Ready"));
  EXPECT_THAT(first, testing::Contains("Interstitial.LoadFailed(509 No fill)"));
}

// --- Listeners ------------------------------------------------------------------------

using LocalAdListeners = LocalAdFixture;

// Removes itself, or another listener, from inside its first handler.
struct Leaver : Recorder {
  std::function<void()> onFirst;
  void onRewardedVideoAvailabilityChanged(bool available) override {
    // Recorded before the action runs, so the event during which a listener leaves is still in its
    // list.
    Recorder::onRewardedVideoAvailabilityChanged(available);
    // onFirst is emptied before the call, so it runs once. The callable lives in a local while it
    // runs.
    if (auto f = std::exchange(onFirst, nullptr)) f();
  }
};

TEST_F(LocalAdListeners, OneRemovedByItsOwnHandlerHearsNothingMore) {
  start();
  // Uses up the first availability event before the leaver joins, so that its first event is the
  // one caused by the show.
  watchUntilAvailable();
  Leaver leaver;
  leaver.onFirst = [&] { ads->removeListener(leaver); };
  ads->addListener(leaver);
  ads->showRewardedVideo();
  // The removal happens in the middle of a delivery, and the listener that stays must still hear
  // all three events.
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(false)", "Video.Opened", "Video.Started"));
  EXPECT_THAT(leaver.events, ElementsAre("Video.Available(false)"));
}

TEST_F(LocalAdListeners, OneRemovedAndDestroyedByAnotherIsNeverTouched) {
  start();
  watchUntilAvailable();
  Leaver killer;
  auto victim = std::make_unique<Recorder>();
  killer.onFirst = [&] {
    ads->removeListener(*victim);
    victim.reset(); // the wrapper may go with its handlers
  };
  ads->addListener(killer);
  // The order matters: the killer is added first, so the victim is gone just when the same event
  // would have reached it next.
  ads->addListener(*victim);
  ads->showRewardedVideo();
  ads->deliver();
  // Confirms that the handler ran; otherwise the test would pass without having destroyed
  // anything.
  EXPECT_FALSE(victim);
  EXPECT_THAT(killer.events,
              ElementsAre("Video.Available(false)", "Video.Opened", "Video.Started"));
}

TEST_F(LocalAdListeners, AddedTwiceHearsOnceAndLateComersHearWhatIsQueued) {
  start();
  // start has added this listener already. Were it kept twice, the delivery below would hold the
  // event twice.
  ads->addListener(heard);
  wait(1);
  Recorder late;
  ads->addListener(late); // after the event was queued, before its delivery
  EXPECT_THAT(deliver(), ElementsAre("Video.Available(true)"));
  // Who hears an event is settled at delivery and not when it is queued.
  EXPECT_THAT(late.events, ElementsAre("Video.Available(true)"));
}

// Shows a video again each time one fails to show.
struct Insistent : engine::AdListener {
  // Not owned. It must be set before the first delivery, since the handler uses it without a
  // check.
  engine::AdNetwork* network = nullptr;
  int failures = 0;
  void onRewardedVideoShowFailed(const engine::AdError&) override {
    ++failures;
    network->showRewardedVideo();
  }
};

TEST_F(LocalAdListeners, EventsAHandlerCausesWaitForTheNextDelivery) {
  // Nothing ever fills, so every show fails and the handler below always has cause to ask again.
  start({.fill = 0});
  Insistent insistent;
  insistent.network = ads.get();
  ads->addListener(insistent);
  ads->showRewardedVideo();
  ads->deliver();
  // The handler's own show has queued a second failure by now. Delivering that in the same call
  // would cause a third, and so on without end.
  EXPECT_EQ(insistent.failures, 1);
  ads->deliver();
  EXPECT_EQ(insistent.failures, 2);
}

// --- With the game's ad wrapper -------------------------------------------------------

using LocalAdWithWrapper = LocalAdFixture;

TEST_F(LocalAdWithWrapper, ARewardedRequestHearsTheVideosOutcome) {
  engine::Runtime rt;
  auto network = make({.videoSeconds = 5});
  // The runtime takes ownership in the next line. This reference keeps the network within reach
  // for turning its clock and pressing its views.
  LocalAdNetwork& net = *network;
  rt.services().ads = std::move(network);
  auto& wrapper = rt.create("Ads").add<AdsManager>();
  // Set before the first frame, in which the wrapper starts up and calls init.
  wrapper.appKey = "85460dcd";
  const auto frame = [&](double seconds) {
    now += seconds;
    // The network goes first, so its events have reached the wrapper by the time the game's frame
    // runs.
    net.update();
    rt.frame(static_cast<float>(seconds));
  };
  frame(1.0 / 60); // start-up: init, listen, load the banner hidden
  std::vector<bool> answers;
  const auto request = [&] { wrapper.ShowRewardedVideo([&](bool r) { answers.push_back(r); }); };

  request(); // nothing loaded yet
  // 70 frames of 1/60 s are about 1.17 s, enough for the first video to load.
  for (int i = 0; i < 70; ++i) frame(1.0 / 60);
  ASSERT_TRUE(wrapper.IsAdReady());
  request();
  // The video's full 5 seconds pass in one frame.
  frame(5);
  frame(0.1);
  EXPECT_TRUE(wrapper.Result);
  tapOn(net, layout::kClose);
  frame(0.1);
  // Two more seconds, in which the video after the close loads; without it the third request would
  // fail for want of a video.
  for (int i = 0; i < 20; ++i) frame(0.1);
  // Clears the success of the second request, so the check after the early close cannot pass or
  // fail on an old value.
  wrapper.Result = false;
  request();
  frame(1);
  tapOn(net, layout::kClose); // closed early
  frame(0.1);
  EXPECT_FALSE(wrapper.Result);
  // One answer per request, in order: none loaded, watched to the end, closed after 1 of 5
  // seconds.
  EXPECT_THAT(answers, ElementsAre(false, true, false));
}

} // namespace
