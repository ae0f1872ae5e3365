/*
 * Runs the claim cycle on stored state. start applies the level unlocks, finds the first unclaimed
 * cell and reads the next claim time; CheckDailyBonus then compares the wall clock with nextEpoch_
 * and updates text, button and panel. WatchVideo asks for a video, whose answer goes through
 * RewardCallback to GetBonus, which pays the cell, moves the time on and runs calendarPass again.
 * Unlocks must come before the calendar pass, because they clear the day flags it reads.
 */
#include "services/daily_bonus.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/bonus_day.h"
#include "services/gold.h"

namespace {

bool shown(const engine::ObjRef& o) { return o && o->activeSelf(); }

void show(const engine::ObjRef& o, bool on) {
  if (engine::GameObject* g = o.get()) g->setActive(on);
}

// A text on the button's object or among its children.
engine::Label* labelOf(const engine::Button& button) {
  return button.gameObject().getInChildren<engine::Label>();
}

} // namespace

double DailyBonus::now() const { return rt().services().wallClock->now(); }

// --- The start sequence ----------------------------------------------------------

void DailyBonus::start() {
  // calendarPass takes _days.back(), so an empty calendar has to stop here.
  if (_days.empty()) {
    rt().log().line("DailyBonus: the calendar has no day cells; the daily bonus is off");
    show(_buttonDailyBonus, false);
    if (engine::Label* t = _timeText.get()) t->gameObject().setActive(false);
    return;
  }
  unlockCheck();
  calendarPass();
  engine::Store& store = rt().store();
  // The very first visit allows a claim at once.
  if (keys::BonusDay.get(store).empty())
    keys::BonusDay.set(store, formatBonusDay(rt().services().wallClock->local()));
  // Comes after the first-visit write, so a new player's missing text does not end up in the
  // unreadable branch.
  readNextTime();
  // A stored level value of 2 or more counts as won, as in unlock. Setting the flag here uses up
  // the automatic opening in advance.
  if (keys::Level(kAutoOpenLevel).get(store) <= 1) _showedDailyOnce = true;
  if (rt().screenRandom().range(0, kAutoOpenDraws) < kAutoOpenSuppressed) _showedDailyOnce = true;
}

void DailyBonus::readNextTime() {
  const std::string stored = keys::BonusDay.get(rt().store());
  if (const auto at = parseBonusDay(stored)) {
    setNextTime(*at);
    return;
  }
  // Left as it is until the next claim writes it anew.
  rt().log().line("DailyBonus: the stored bonusday \"", stored,
                  "\" is not a date and time; a claim is available now");
  _nexTime = rt().services().wallClock->local();
  // Minus infinity is below every clock reading, so the check finds the claim due at once.
  nextEpoch_ = -std::numeric_limits<double>::infinity();
}

void DailyBonus::setNextTime(const engine::LocalDateTime& at) {
  _nexTime = at;
  const auto epoch = engine::epochOf(at);
  nextEpoch_ = epoch ? *epoch : -std::numeric_limits<double>::infinity();
  // Forgets the second on display, so the next check writes the countdown afresh.
  shownSeconds_ = -1;
}

bool DailyBonus::lastDayClaimed() const {
  return keys::Day(static_cast<int>(_days.size())).get(rt().store()) == 1;
}

// When both unlocks apply in one start, the first clears the days, so the second finds the last
// day unclaimed and sends no event. Both cycle flags still end at 1.
void DailyBonus::unlockCheck() {
  unlock(kSecondCycleLevel, keys::Bonus200, "DailyBonus 200");
  unlock(kThirdCycleLevel, keys::Bonus400, "DailyBonus 400");
}

void DailyBonus::unlock(int level, const keys::IntKey& cycle, std::string_view event) {
  engine::Store& store = rt().store();
  // A cycle flag other than 0 means this unlock has already run; without that test every start
  // would wipe the claimed days again.
  if (keys::Level(level).get(store) < 2 || cycle.get(store) != 0) return;
  // The event tells that the cycle this unlock ends had been finished.
  const bool finished = lastDayClaimed();
  {
    // The cycle flag and the cleared days are saved together: the flag alone would spend the
    // unlock and leave the calendar finished.
    const auto batch = store.batch();
    cycle.set(store, 1);
    for (int k = 1; k <= static_cast<int>(_days.size()); ++k) keys::Day(k).set(store, 0);
  }
  rt().log().line("DailyBonus: level ", level, " won; the calendar starts again from day 1");
  if (finished)
    if (engine::Analytics* analytics = rt().services().engineAnalytics.get())
      analytics->send(event, {});
}

// Walks from day 1 and stops at the first cell whose flag is not 1. With day1 and day2 claimed,
// cells 1 and 2 show as claimed and cell 3 gets the name "day3" and becomes the current one.
// GetBonus relies on that name to find the flag it sets.
void DailyBonus::calendarPass() {
  engine::Store& store = rt().store();
  engine::Ref<DailyModel> next;
  for (int k = 1; k <= static_cast<int>(_days.size()); ++k) {
    DailyModel* cell = _days[static_cast<std::size_t>(k - 1)].get();
    if (!cell) continue;
    const auto key = keys::Day(k);
    if (key.get(store) != 1) {
      cell->Name = key.name();
      next = _days[static_cast<std::size_t>(k - 1)];
      break;
    }
    cell->SetUsed(true, key.name());
  }
  // Every cell claimed: nothing is left to pay, also not the cell just claimed.
  _currentDayBonus = next;

  const DailyModel* last = _days.back().get();
  if (!last || keys::IntKey(last->Name).get(store) != 1) return;
  rt().log().line("Finished Daily Bonus - ", last->Name);
  if (engine::GameObject* b = _buttonDailyBonus.get())
    if (auto* button = b->get<engine::Button>()) button->interactable = false;
  setClaimButton(false);
  // Both cycle flags set means no unlock is left to wait for, so the button and the text go away.
  if (keys::Bonus200.get(store) != 0 && keys::Bonus400.get(store) != 0) {
    show(_buttonDailyBonus, false);
    if (engine::Label* t = _timeText.get()) t->gameObject().setActive(false);
    return;
  }
  setTime(keys::Bonus200.get(store) == 0 ? kUnlockAt200 : kUnlockAt400);
  // Keeps CheckDailyBonus from writing the countdown or the claim text over the unlock text.
  lockDailyBonus = true;
}

// --- Every frame -----------------------------------------------------------------

void DailyBonus::lateUpdate(float) { CheckDailyBonus(); }

void DailyBonus::CheckDailyBonus() {
  if (messageUntil_ >= 0 && rt().time() >= messageUntil_) {
    messageUntil_ = -1;
    if (engine::Label* m = _videoMessage.get()) m->gameObject().setActive(false);
  }
  const double at = now();
  // Runs before the branches below, since the one for a due claim returns early.
  wakeForNextChange(at);
  if (at >= nextEpoch_) {
    if (!lockDailyBonus) setTime(kGetBonusNow);
    shownSeconds_ = -1;
    if (_showedDailyOnce) return;
    // With no cell left to pay the claim stays off.
    if (_currentDayBonus) setClaimButton(true);
    _showedDailyOnce = true;
    // ShowHideDailyBonus is a toggle, so without the test for a shown panel this would close one
    // the player has open.
    if (_currentDayBonus && !shown(_dailyBonus)) ShowHideDailyBonus();
    return;
  }
  // The cast drops the fraction: 59.4 seconds left shows as 59, and the last part of a second as
  // 00:00:00.
  if (!lockDailyBonus) showWaiting(static_cast<long long>(nextEpoch_ - at));
  setClaimButton(false);
}

void DailyBonus::wakeForNextChange(double at) {
  // A window rests while nothing moves: a delayed call brings the frame in
  // which the countdown's next second shows or the message goes.
  double wait = -1;
  if (at < nextEpoch_) {
    const double left = nextEpoch_ - at;
    // The extra millisecond lands just past the change of second. With 12.3 seconds left the wait
    // is 0.301, after which 11.999 are left and the text turns from 12 to 11.
    wait = left - std::floor(left) + 1e-3;
  }
  if (messageUntil_ >= 0) {
    const double message = messageUntil_ - rt().time();
    wait = wait < 0 ? message : std::min(wait, message);
  }
  if (wait < 0) return;
  const double due = rt().time() + wait;
  // An earlier call is enough, because its check comes through here again and arranges the next
  // one. A due time already passed does not count as pending.
  if (wakeDue_ > rt().time() && wakeDue_ <= due) return; // an earlier call is on its way
  wakeDue_ = due;
  invoke(&DailyBonus::CheckDailyBonus, static_cast<float>(wait));
}

// Splits the seconds into fields, with days only when there are some: 93784 gives "01:02:03:04"
// and 7384 gives "02:03:04". An unchanged second returns before any formatting.
void DailyBonus::showWaiting(long long seconds) {
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  const long long days = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60,
                  s = seconds % 60;
  char text[48];
  const int n = days > 0
                    ? std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", days, h, m, s)
                    : std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", h, m, s);
  setTime(std::string_view(text, static_cast<std::size_t>(n)));
}

void DailyBonus::setTime(std::string_view text) {
  engine::Label* t = _timeText.get();
  if (t && t->text != text) t->text.assign(text);
}

void DailyBonus::setClaimButton(bool on) {
  engine::Button* button = _watchVideoButton.get();
  // A button already in the wanted state is left alone, its label colour included.
  if (!button || button->interactable == on) return;
  if (engine::Label* label = labelOf(*button))
    label->color = on ? button->normalColor : button->disabledColor;
  button->interactable = on;
}

// --- Handlers --------------------------------------------------------------------

void DailyBonus::ShowHideDailyBonus() {
  engine::GameObject* panel = _dailyBonus.get();
  if (!panel) return;
  if (panel->activeSelf()) {
    panel->setActive(false);
    return;
  }
  panel->setActive(true);
  if (auto* animator = panel->get<engine::Animator>()) animator->setBool(engine::kPlayCanvas, true);
}

void DailyBonus::WatchVideo() {
  if (!_currentDayBonus) return;
  if (engine::Label* m = _videoMessage.get()) m->gameObject().setActive(false);
  messageUntil_ = -1;
  // True only while the request runs, which lets RewardCallback tell an immediate refusal from an
  // answer that comes later.
  asking_ = true;
  // The answer may come much later, so the callback holds a reference and tests it then instead of
  // capturing a bare pointer.
  AdsManager::RequestRewardedVideo(rt(), [me = self()](bool result) {
    if (DailyBonus* d = me.get()) d->RewardCallback(result);
  });
  asking_ = false;
}

void DailyBonus::RewardCallback(bool result) {
  rt().log().write("callback ads DailyBonus");
  if (result) {
    GetBonus();
    return;
  }
  rt().log().write("FALSE");
  // Answered at once: there was no video to watch. Nothing changes and the
  // claim stays available; the panel says why nothing happened.
  if (!asking_) return;
  if (engine::Label* m = _videoMessage.get()) {
    m->text.assign(kNoVideo);
    m->gameObject().setActive(true);
    messageUntil_ = rt().time() + kMessageSeconds;
  }
}

void DailyBonus::GetBonus() {
  DailyModel* cell = _currentDayBonus.get();
  if (!cell) {
    rt().log().line("DailyBonus: a claim with no day left to pay; nothing is paid");
    return;
  }
  rt().log().write("TRUE");
  engine::Store& store = rt().store();
  // The day's number counts from 1, so _days[2] is reported as day 3.
  int day = 0;
  for (std::size_t k = 0; k < _days.size(); ++k)
    if (_days[k].get() == cell) day = static_cast<int>(k) + 1;
  {
    // The gold, the next claim's time, the day and the reminder are saved together.
    const auto batch = store.batch();
    addGold(store, cell->GoldAmount);
    setClaimButton(false);
    // The stored text holds whole seconds, so the fraction is dropped first: a claim at 1000.7
    // allows the next at 87400.
    const engine::LocalDateTime next =
        engine::localDateTime(std::floor(now()) + kClaimEverySeconds);
    keys::BonusDay.set(store, formatBonusDay(next));
    // Reads the stored text back, so this visit counts down to the same moment a later start will
    // read.
    setNextTime(parseBonusDay(keys::BonusDay.get(store)).value_or(next));
    // A copy, because SetUsed assigns its argument to cell->Name.
    const std::string name = cell->Name;
    // Must be set before calendarPass runs, or the pass would stop at this same cell and offer it
    // again.
    keys::IntKey(name).set(store, 1);
    cell->SetUsed(true, name);
    _showedDailyOnce = false;
    calendarPass();
    // No reminder for the last cell: the next claim waits for an unlock.
    if (keys::Day(static_cast<int>(_days.size())).get(store) == 0) remind();
  }
  report(day);
}

void DailyBonus::remind() {
  engine::Notifier* notifier = rt().services().notifier.get();
  if (!notifier) return;
  engine::Store& store = rt().store();
  // Replaces the earlier reminder instead of adding a second one; an id below 1 counts as none.
  if (const int old = keys::NotifyBonusId.get(store); old >= 1) notifier->cancel(old);
  const int id =
      notifier->schedule(kReminderSeconds, std::string(kReminderTitle),
                         std::string(kReminderMessage), engine::Color{255, 255, 255, 255}, "bell");
  keys::NotifyBonusId.set(store, id);
}

void DailyBonus::report(int day) {
  const engine::Store& store = rt().store();
  if (engine::Analytics* analytics = rt().services().engineAnalytics.get()) {
    // Bonus400 is tested first because Bonus200 can be 1 as well in the third cycle.
    const std::string_view event = keys::Bonus400.get(store) == 1   ? "watch_bonus400"
                                   : keys::Bonus200.get(store) == 1 ? "watch_bonus200"
                                                                    : "watch_bonus";
    analytics->send(event, {});
  }
  if (AnalyticsManager* sender = AnalyticsManager::Instance.get())
    sender->DailyRewarded(std::to_string(day));
}
