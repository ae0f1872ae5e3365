// The daily bonus on the real map: the first visit, a claim through the
// rewarded video (gold, the day, the next time, the reminder, the events,
// saved together), the countdown's forms, claims that do not happen (no
// video, a video closed early), the end of a calendar and the cycles that
// levels 200 and 400 unlock, automatic opening, a "bonusday" that cannot
// be read, and the panel over the map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/scripted_ads.h"
#include "engine/wall_clock.h"
#include "engine/widgets.h"
#include "front_door.h"
#include "levels/keys.h"
#include "services/ads_manager.h"
#include "services/bonus_day.h"
#include "services/daily_bonus.h"
#include "support/watched_store.h"

namespace {

using front_door::FrontDoor;

constexpr double kDay = 86400;
const engine::LocalDateTime kNoon{2026, 6, 15, 12, 0, 0};

double epoch(const engine::LocalDateTime& at) { return *engine::epochOf(at); }

std::vector<std::string> names(const engine::RecordingAnalytics& a) {
  std::vector<std::string> out;
  for (const auto& e : a.events) out.push_back(e.name);
  return out;
}

// The map of a player with the daily bonus, a wall clock that stands
// where it is put, an ad network whose videos the test plays out, and
// both analytics channels recorded.
class Daily : public testing::Test {
protected:
  Daily() {
    auto c = std::make_unique<engine::ManualWallClock>(epoch(kNoon));
    clock = c.get();
    d.rt.services().wallClock = std::move(c);
    auto network = std::make_unique<engine::ScriptedAdNetwork>();
    ads = network.get();
    d.rt.services().ads = std::move(network);
    auto channel = std::make_unique<engine::RecordingAnalytics>();
    app = channel.get();
    d.rt.services().appAnalytics = std::move(channel);
  }

  // Enters the map (again) and runs its first frame.
  DailyBonus& visit() {
    d.open("Map");
    d.frames(1);
    auto all = d.rt.findAll<DailyBonus>();
    if (all.size() != 1) throw std::runtime_error("no single DailyBonus");
    return *all.front();
  }
  DailyBonus& bonus() const { return *d.rt.findAll<DailyBonus>().front(); }
  // The claim as the player makes it: the button, the video watched to its
  // end and closed.
  void claim() {
    ASSERT_TRUE(pressClaim());
    ads->payOut();
    ads->close();
    d.frames(1);
  }
  // The claim button, on the panel (opened when it is not).
  bool pressClaim() {
    if (!panelShown()) bonus().ShowHideDailyBonus();
    return bonus()._watchVideoButton->press();
  }
  // A day later, and the frame that sees it.
  void nextDay() {
    clock->skip(kDay);
    d.frames(1);
  }
  const std::string& time() const { return bonus()._timeText->text; }
  bool panelShown() const { return bonus()._dailyBonus->activeSelf(); }
  bool claimable() const { return bonus()._watchVideoButton->interactable; }
  int gold() const { return keys::Gold.get(*d.store); }
  int day(int k) const { return keys::Day(k).get(*d.store); }

  FrontDoor d;
  engine::ManualWallClock* clock;
  engine::ScriptedAdNetwork* ads;
  engine::RecordingAnalytics* app;
};

TEST_F(Daily, TheFirstVisitEverOffersAClaimAtOnceWithoutOpeningThePanel) {
  DailyBonus& b = visit();
  EXPECT_EQ(time(), "Get Bonus Now!");
  EXPECT_EQ(keys::BonusDay.get(*d.store), "2026-06-15 12:00:00");
  EXPECT_FALSE(panelShown()); // level 5 is not won
  EXPECT_TRUE(claimable());   // the scene's state: a claim is possible all the same
  EXPECT_TRUE(b._buttonDailyBonus->get<engine::Button>()->interactable);
  EXPECT_EQ(b._currentDayBonus.get(), b._days[0].get());
}

TEST_F(Daily, AClaimPaysTheDayAndCountsDownFromTwentyFourHours) {
  clock->set(epoch(kNoon) + 0.25); // a moment into the second
  DailyBonus& b = visit();
  ASSERT_TRUE(d.press("DailyBonusButton"));
  d.run(0.5f);
  claim();
  EXPECT_EQ(gold(), 3);
  EXPECT_EQ(day(1), 1);
  EXPECT_EQ(keys::BonusDay.get(*d.store), "2026-06-16 12:00:00");
  EXPECT_EQ(time(), "23:59:59");
  DailyModel& first = *b._days[0];
  EXPECT_TRUE(first._usedBonus->activeSelf());
  EXPECT_EQ(first.gameObject().get<engine::Image>()->sprite, first._usedBonusImage);
  EXPECT_EQ(b._currentDayBonus.get(), b._days[1].get());
  // The claim button is off, its label in the button's disabled colour.
  engine::Button& button = *b._watchVideoButton;
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(button.gameObject().getInChildren<engine::Label>()->color, button.disabledColor);
  EXPECT_TRUE(d.logged("callback ads DailyBonus"));
  EXPECT_TRUE(d.logged("TRUE"));
  EXPECT_EQ(d.map().Gold->text, "3"); // the map's gold in the same frame

  clock->skip(3600);
  d.frames(1);
  EXPECT_EQ(time(), "22:59:59");
}

// A window lets frames rest while nothing moves: the countdown and the
// message ask for the frames in which they change.
TEST_F(Daily, TheCountdownAndTheMessageAskForTheFramesInWhichTheyChange) {
  clock->set(epoch(kNoon) + 0.25); // three quarters of a second to the next
  ads->rewardedAvailable = false;
  visit();
  d.press("DailyBonusButton");
  ASSERT_TRUE(pressClaim());
  d.frames(1);
  EXPECT_LE(d.rt.dueIn(), DailyBonus::kMessageSeconds); // the message goes
  ads->rewardedAvailable = true;
  d.run(DailyBonus::kMessageSeconds + 0.1f);
  claim();
  ASSERT_EQ(time(), "23:59:59");
  EXPECT_LE(d.rt.dueIn(), 0.76); // "23:59:58" is due
  clock->skip(0.76);
  d.run(0.76f);
  EXPECT_EQ(time(), "23:59:58");
  EXPECT_LE(d.rt.dueIn(), 1.01);
}

TEST_F(Daily, AClaimRemindsADayLaterAndReportsItsDay) {
  visit();
  claim();
  ASSERT_EQ(d.reminders->pending.size(), 1u);
  const engine::Reminder first = d.reminders->pending[0];
  EXPECT_EQ(first.title, "Daily Bonus");
  EXPECT_EQ(first.message, "Your daily bonus is waiting for you.");
  EXPECT_EQ(first.delaySeconds, kDay);
  EXPECT_EQ(first.smallIconColor, (engine::Color{255, 255, 255, 255}));
  EXPECT_EQ(first.icon, "bell");
  EXPECT_EQ(keys::NotifyBonusId.get(*d.store), first.id);
  EXPECT_THAT(names(*d.analytics), testing::ElementsAre("watch_bonus"));
  ASSERT_THAT(names(*app), testing::Contains("DailyRewarded"));
  const auto& rewarded = app->events.back();
  EXPECT_EQ(rewarded.name, "DailyRewarded");
  EXPECT_EQ(rewarded.params, (engine::AnalyticsParams{{"Day", std::string("1")}}));

  nextDay();
  claim();
  ASSERT_EQ(d.reminders->pending.size(), 1u); // the next replaces it
  EXPECT_NE(d.reminders->pending[0].id, first.id);
  EXPECT_EQ(keys::NotifyBonusId.get(*d.store), d.reminders->pending[0].id);
  EXPECT_EQ(std::get<std::string>(app->events.back().params[0].second), "2");
}

TEST_F(Daily, AClaimSavesItsGoldDayTimeAndReminderTogether) {
  auto watched = std::make_unique<testing_support::WatchedStore>();
  testing_support::WatchedStore& store = *watched;
  d.rt.setStore(std::move(watched));
  visit();
  store.writes.clear();
  const int batches = store.batches;
  claim();
  EXPECT_THAT(store.keys(true),
              testing::UnorderedElementsAre("Gold", "bonusday", "day1", "notify_bonus_id"));
  EXPECT_TRUE(store.keys(false).empty());
  EXPECT_EQ(store.batches, batches + 1);
}

struct Countdown {
  const char* name;
  double left; // seconds
  const char* text;
};

class DailyCountdown : public Daily, public testing::WithParamInterface<Countdown> {};

TEST_P(DailyCountdown, ShowsTheTimeLeftInHoursOrDays) {
  keys::BonusDay.set(*d.store,
                     formatBonusDay(engine::localDateTime(epoch(kNoon) + GetParam().left)));
  visit();
  EXPECT_EQ(time(), GetParam().text);
  EXPECT_FALSE(claimable());
}

// Days when the clock was set back after a claim.
INSTANTIATE_TEST_SUITE_P(Daily, DailyCountdown,
                         testing::Values(Countdown{"aMinute", 59, "00:00:59"},
                                         Countdown{"hours", 5 * 3600 + 7, "05:00:07"},
                                         Countdown{"aWholeDay", kDay, "01:00:00:00"},
                                         Countdown{"daysBack", 2 * kDay + 86399, "02:23:59:59"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Daily, AClaimAtElevenAtNightAllowsTheNextAtElevenTheNextNight) {
  clock->set(epoch({2026, 6, 15, 23, 0, 0}));
  visit();
  claim();
  EXPECT_EQ(keys::BonusDay.get(*d.store), "2026-06-16 23:00:00");
  clock->set(epoch({2026, 6, 16, 22, 59, 59}));
  d.frames(1);
  EXPECT_EQ(time(), "00:00:01");
  clock->set(epoch({2026, 6, 16, 23, 0, 0}));
  d.frames(1);
  EXPECT_EQ(time(), "Get Bonus Now!");
}

TEST_F(Daily, WithoutAVideoNothingChangesAndThePanelSaysSo) {
  ads->rewardedAvailable = false;
  DailyBonus& b = visit();
  d.press("DailyBonusButton");
  const std::string bonusDay = keys::BonusDay.get(*d.store);
  ASSERT_TRUE(pressClaim());
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(day(1), 0);
  EXPECT_EQ(keys::BonusDay.get(*d.store), bonusDay);
  EXPECT_TRUE(d.logged("FALSE"));
  EXPECT_TRUE(b._videoMessage->gameObject().activeSelf());
  EXPECT_EQ(b._videoMessage->text, "No video right now, try again soon");
  d.frames(1);
  EXPECT_TRUE(claimable()); // still available
  d.run(DailyBonus::kMessageSeconds + 0.1f);
  EXPECT_FALSE(b._videoMessage->gameObject().activeSelf());
  // A video later on pays as usual.
  ads->rewardedAvailable = true;
  claim();
  EXPECT_EQ(gold(), 3);
}

TEST_F(Daily, WithoutTheAdWrapperTheClaimIsAnsweredNoAtOnce) {
  DailyBonus& b = visit();
  AdsManager::Instance->gameObject().destroy();
  d.frames(1);
  ASSERT_FALSE(AdsManager::Instance);
  ASSERT_TRUE(pressClaim());
  EXPECT_EQ(gold(), 0);
  EXPECT_TRUE(b._videoMessage->gameObject().activeSelf());
  EXPECT_TRUE(d.logged("AdsManager: no ad wrapper; the rewarded video is answered false"));
}

TEST_F(Daily, AVideoClosedBeforeItsEndPaysNothingAndTheClaimStays) {
  DailyBonus& b = visit();
  ASSERT_TRUE(pressClaim());
  EXPECT_EQ(ads->videosShown, 1);
  ads->close();
  d.frames(1);
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(day(1), 0);
  EXPECT_TRUE(d.logged("FALSE"));
  EXPECT_FALSE(b._videoMessage->gameObject().activeSelf()); // the player closed it
  EXPECT_TRUE(claimable());
}

TEST_F(Daily, TheNinthClaimLocksTheCalendarUntilLevelTwoHundredWithoutAReminder) {
  DailyBonus& b = visit();
  int paid = 0;
  for (int k = 1; k <= 9; ++k) {
    if (k > 1) nextDay();
    claim();
    paid += b._days[static_cast<std::size_t>(k - 1)]->GoldAmount;
  }
  EXPECT_EQ(gold(), paid);
  EXPECT_EQ(time(), "Win Level 200\nTo Unlock");
  EXPECT_TRUE(b.lockDailyBonus);
  EXPECT_TRUE(d.logged("Finished Daily Bonus - day9"));
  EXPECT_FALSE(b._buttonDailyBonus->get<engine::Button>()->interactable);
  EXPECT_FALSE(claimable());
  // The eighth claim's reminder is the last: none for the ninth.
  ASSERT_EQ(d.reminders->pending.size(), 1u);
  EXPECT_EQ(keys::NotifyBonusId.get(*d.store), d.reminders->pending[0].id);
  const int lastReminder = d.reminders->pending[0].id;

  // Staying on the map a day more pays nothing again.
  b._dailyBonus->setActive(false);
  nextDay();
  EXPECT_EQ(time(), "Win Level 200\nTo Unlock");
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(claimable());
  b.WatchVideo();
  b.RewardCallback(true); // a stray payout
  EXPECT_EQ(gold(), paid);
  EXPECT_EQ(d.reminders->pending[0].id, lastReminder);

  // The next visit is locked as well.
  visit();
  EXPECT_EQ(time(), "Win Level 200\nTo Unlock");
  EXPECT_EQ(bonus()._currentDayBonus.get(), nullptr);
}

TEST_F(Daily, WinningLevelTwoHundredMidCycleStartsTheCalendarAgainAtTheNextVisit) {
  visit();
  claim();
  nextDay();
  claim();
  const std::string bonusDay = keys::BonusDay.get(*d.store);
  keys::Level(200).set(*d.store, 2);
  DailyBonus& b = visit();
  EXPECT_EQ(keys::Bonus200.get(*d.store), 1);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(day(k), 0) << k;
  EXPECT_EQ(b._currentDayBonus.get(), b._days[0].get());
  EXPECT_FALSE(b._days[0]->_usedBonus->activeSelf());
  EXPECT_EQ(keys::BonusDay.get(*d.store), bonusDay); // the cool-down runs on
  EXPECT_FALSE(claimable());
  // The cycle it ended was not finished: no unlock event.
  EXPECT_THAT(names(*d.analytics), testing::Not(testing::Contains("DailyBonus 200")));
  clock->skip(kDay); // the player comes back the next day
  visit();
  claim();
  EXPECT_EQ(names(*d.analytics).back(), "watch_bonus200");
}

TEST_F(Daily, TheCyclesOfLevelsTwoHundredAndFourHundredRunToTheEnd) {
  // A day later the player comes back, claims, and stays for the rest.
  const auto fullCycle = [&] {
    clock->skip(kDay);
    visit();
    claim();
    for (int k = 2; k <= 9; ++k) {
      nextDay();
      claim();
    }
  };
  visit();
  claim();
  for (int k = 2; k <= 9; ++k) {
    nextDay();
    claim();
  }
  keys::Level(200).set(*d.store, 3);
  DailyBonus& second = visit();
  EXPECT_FALSE(second.lockDailyBonus);
  fullCycle();
  EXPECT_EQ(time(), "Win Level 400\nTo Unlock");
  keys::Level(400).set(*d.store, 2);
  visit();
  fullCycle();
  EXPECT_THAT(names(*d.analytics),
              testing::ElementsAre(
                  "watch_bonus", "watch_bonus", "watch_bonus", "watch_bonus", "watch_bonus",
                  "watch_bonus", "watch_bonus", "watch_bonus", "watch_bonus", "DailyBonus 200",
                  "watch_bonus200", "watch_bonus200", "watch_bonus200", "watch_bonus200",
                  "watch_bonus200", "watch_bonus200", "watch_bonus200", "watch_bonus200",
                  "watch_bonus200", "DailyBonus 400", "watch_bonus400", "watch_bonus400",
                  "watch_bonus400", "watch_bonus400", "watch_bonus400", "watch_bonus400",
                  "watch_bonus400", "watch_bonus400", "watch_bonus400"));
  // Over: the button and its text are gone, also on the next visit.
  EXPECT_FALSE(bonus()._buttonDailyBonus->activeSelf());
  EXPECT_FALSE(bonus()._timeText->gameObject().activeSelf());
  DailyBonus& over = visit();
  EXPECT_FALSE(over._buttonDailyBonus->activeSelf());
  EXPECT_FALSE(over._timeText->gameObject().activeSelf());
  EXPECT_EQ(names(*d.analytics).size(), 29u); // no more unlock events
}

// A cycle begins when its level is won (state 2 or more), not when it is
// merely open (state 1): a finished calendar, the unlocking level in each
// state, one visit.
struct CycleCase {
  int level;   // 200 or 400
  int state;   // the level's stored state
  bool begins; // the next cycle starts at this visit
};
void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << "level " << c.level << " in state " << c.state;
}
class DailyCycle : public Daily, public testing::WithParamInterface<CycleCase> {};

TEST_P(DailyCycle, BeginsOnlyOnceItsLevelIsWon) {
  const CycleCase c = GetParam();
  for (int k = 1; k <= 9; ++k) keys::Day(k).set(*d.store, 1);
  if (c.level == 400) {
    keys::Level(200).set(*d.store, 2);
    keys::Bonus200.set(*d.store, 1);
  }
  keys::Level(c.level).set(*d.store, c.state);
  DailyBonus& b = visit();
  const keys::IntKey& cycle = c.level == 200 ? keys::Bonus200 : keys::Bonus400;
  EXPECT_EQ(cycle.get(*d.store), c.begins ? 1 : 0);
  EXPECT_EQ(day(1), c.begins ? 0 : 1);
  EXPECT_EQ(b.lockDailyBonus, !c.begins);
  if (c.begins)
    EXPECT_EQ(time(), "Get Bonus Now!");
  else
    EXPECT_EQ(time(), c.level == 200 ? "Win Level 200\nTo Unlock" : "Win Level 400\nTo Unlock");
}

INSTANTIATE_TEST_SUITE_P(Daily, DailyCycle,
                         testing::Values(CycleCase{200, 0, false}, CycleCase{200, 1, false},
                                         CycleCase{200, 2, true}, CycleCase{200, 4, true},
                                         CycleCase{400, 0, false}, CycleCase{400, 1, false},
                                         CycleCase{400, 2, true}, CycleCase{400, 4, true}));

// The panel opens by itself only once level 5 is won: never while it is
// locked (0) or open without a star (1), whatever the visit's draw.
TEST_F(Daily, ThePanelNeverOpensByItselfBeforeLevelFiveIsWon) {
  constexpr int kVisits = 40; // about 24 of them would open after a win
  for (const int state : {0, 1, 2}) {
    keys::Level(5).set(*d.store, state);
    int opened = 0;
    for (int seed = 1; seed <= kVisits; ++seed) {
      d.rt.reseed(static_cast<std::uint64_t>(seed));
      visit();
      if (panelShown()) ++opened;
      EXPECT_EQ(time(), "Get Bonus Now!");
    }
    if (state <= 1)
      EXPECT_EQ(opened, 0) << "level 5 in state " << state;
    else
      EXPECT_GT(opened, 0);
  }
}

TEST_F(Daily, OnceLevelFiveIsWonThePanelOpensByItselfInAboutThreeVisitsOfFive) {
  keys::Level(5).set(*d.store, 2);
  int opened = 0;
  // Enough visits to tell three in five from one in two, which a draw of
  // 0 to 3 where 0 to 4 is meant would give.
  constexpr int kVisits = 300;
  for (int seed = 1; seed <= kVisits; ++seed) {
    d.rt.reseed(static_cast<std::uint64_t>(seed));
    visit();
    if (panelShown()) ++opened;
  }
  EXPECT_GT(opened, kVisits * 11 / 20);
  EXPECT_LT(opened, kVisits * 13 / 20);
}

TEST_F(Daily, AnOpenedPanelClosedStaysClosedUntilTheNextClaimIsDue) {
  keys::Level(5).set(*d.store, 2);
  for (std::uint64_t seed = 1;; ++seed) { // a visit whose draw lets it open
    d.rt.reseed(seed);
    visit();
    if (panelShown()) break;
    ASSERT_LT(seed, 50u);
  }
  DailyBonus& b = bonus();
  b.ShowHideDailyBonus(); // the player closes it
  ASSERT_FALSE(panelShown());
  d.run(1);
  EXPECT_FALSE(panelShown());
  b.ShowHideDailyBonus();
  claim();
  b.ShowHideDailyBonus();
  nextDay();
  EXPECT_TRUE(panelShown()); // after a claim it opens again at the next one
  EXPECT_TRUE(claimable());
  EXPECT_EQ(bonus()._watchVideoButton->gameObject().getInChildren<engine::Label>()->color,
            bonus()._watchVideoButton->normalColor);
}

TEST_F(Daily, InAVisitWithoutAutomaticOpeningAClaimDueLaterLeavesTheButtonOff) {
  keys::BonusDay.set(*d.store, formatBonusDay(engine::localDateTime(epoch(kNoon) + 10)));
  visit(); // level 5 not won
  EXPECT_FALSE(claimable());
  clock->skip(11);
  d.frames(1);
  EXPECT_EQ(time(), "Get Bonus Now!");
  EXPECT_FALSE(claimable());
  EXPECT_FALSE(panelShown());
}

TEST_F(Daily, ABonusDayThatIsNoDateCountsAsAClaimDueNowUntilTheClaimWritesItAnew) {
  visit(); // the map's own keys
  keys::BonusDay.set(*d.store, "Montag, 31. Dezember");
  const auto before = d.store->all();
  visit();
  EXPECT_EQ(time(), "Get Bonus Now!");
  EXPECT_EQ(d.store->all(), before); // nothing else is touched meanwhile
  EXPECT_EQ(std::count(d.log.begin(), d.log.end(),
                       "DailyBonus: the stored bonusday \"Montag, 31. Dezember\" is not a date "
                       "and time; a claim is available now"),
            1);
  d.frames(30);
  claim();
  EXPECT_EQ(keys::BonusDay.get(*d.store), "2026-06-16 12:00:00");
}

TEST_F(Daily, ABonusDayInTheOldCultureFormIsStillRead) {
  keys::BonusDay.set(*d.store, "6/15/2026 1:30:00 PM");
  visit();
  EXPECT_EQ(time(), "01:30:00");
}

TEST_F(Daily, TheBackKeyClosesThePanelFirstAndTheMapStandsStillUnderIt) {
  visit();
  bonus().ShowHideDailyBonus();
  const float y = d.rt.camera().position.y;
  d.drag({270, 700}, {270, 300});
  EXPECT_FLOAT_EQ(d.rt.camera().position.y, y);
  d.backKey();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(d.rt.sceneName(), "Map");
}

// ---- A calendar of another length ------------------------------------------------

// Five cells, without the map: the reminder goes with the last cell,
// whatever the count.
TEST(DailyCalendar, TheLastCellOfAnyCalendarSchedulesNoReminder) {
  engine::Runtime rt;
  auto notifier = std::make_unique<engine::MemoryNotifier>();
  engine::MemoryNotifier& reminders = *notifier;
  rt.services().notifier = std::move(notifier);
  auto clock = std::make_unique<engine::ManualWallClock>(epoch(kNoon));
  engine::ManualWallClock& wall = *clock;
  rt.services().wallClock = std::move(clock);
  rt.addScene("Calendar", [](engine::Runtime& r) {
    auto& bonus = r.create("DailyBonus").add<DailyBonus>();
    bonus._timeText = r.create("Time").add<engine::Label>().self();
    for (int k = 1; k <= 5; ++k) {
      engine::GameObject& cell = r.create("Day" + std::to_string(k));
      cell.add<engine::Image>();
      auto& model = cell.add<DailyModel>();
      model.GoldAmount = 10 * k;
      model.Name = "day" + std::to_string(k);
      bonus._days.push_back(model.self());
    }
  });
  rt.loadSceneNow("Calendar");
  rt.frame(0.02f);
  DailyBonus& bonus = *rt.findAll<DailyBonus>().front();
  for (int k = 1; k <= 5; ++k) {
    bonus.RewardCallback(true);
    wall.skip(kDay);
    rt.frame(0.02f);
  }
  // Ids 1 to 4 for the first four claims, each replacing the one before;
  // the fifth made none.
  ASSERT_EQ(reminders.pending.size(), 1u);
  EXPECT_EQ(reminders.pending[0].id, 4);
  EXPECT_EQ(keys::NotifyBonusId.get(rt.store()), 4);
  EXPECT_EQ(keys::Gold.get(rt.store()), 150);
  EXPECT_EQ(bonus._timeText->text, "Win Level 200\nTo Unlock");
}

// ---- The text of "bonusday" ------------------------------------------------------

struct Written {
  const char* text;
  engine::LocalDateTime at;
};

TEST(BonusDay, IsWrittenInOneFixedFormAndReadBackFromItAndFromCultureForms) {
  EXPECT_EQ(formatBonusDay({2026, 12, 5, 9, 3, 0}), "2026-12-05 09:03:00");
  for (const Written& w : {
           Written{"2026-12-05 09:03:00", {2026, 12, 5, 9, 3, 0}},
           Written{"2026-12-05T09:03:00", {2026, 12, 5, 9, 3, 0}},
           Written{"12/31/2026 11:59:59 PM", {2026, 12, 31, 23, 59, 59}}, // en-US
           Written{"1/5/2026 12:00:00 AM", {2026, 1, 5, 0, 0, 0}},
           Written{"1/5/2026 12:30:00 pm", {2026, 1, 5, 12, 30, 0}},
           Written{"31/12/2026 23:59:59", {2026, 12, 31, 23, 59, 59}}, // en-GB, fr-FR
           Written{"05/01/2026 08:00:00", {2026, 1, 5, 8, 0, 0}},
           Written{"31.12.2026 23:59:59", {2026, 12, 31, 23, 59, 59}}, // de-DE
           Written{"31-12-2026 7:05:09", {2026, 12, 31, 7, 5, 9}},     // nl-NL
           Written{"2026/12/31 23:59:59", {2026, 12, 31, 23, 59, 59}}, // ja-JP
           Written{"12/31/2026 23:59", {2026, 12, 31, 23, 59, 0}},
       }) {
    const auto read = parseBonusDay(w.text);
    ASSERT_TRUE(read.has_value()) << w.text;
    EXPECT_EQ(*read, w.at) << w.text;
  }
  for (const char* bad : {"", "soon", "2026-02-30 10:00:00", "31/12/2026", "13/13/2026 10:00:00",
                          "12/31/2026 13:00:00 PM", "12/31/2026 10:00:00 XM", "99999/1/1 1:00:00",
                          "2026-12-05 25:00:00", "Montag, 31. Dezember 2026 14:00:00"})
    EXPECT_FALSE(parseBonusDay(bad).has_value()) << bad;
}

} // namespace
