#pragma once
// The daily bonus: a calendar of day cells that hand out gold, one cell at
// a time and at most once every 24 hours, each claimed by watching a
// rewarded video. A text counts down to the next claim. When the last cell
// is claimed the calendar waits for level 200 to be won, which starts it
// over; level 400 starts the third and last cycle, after which the daily
// bonus is gone. The calendar opens by itself when a claim is available,
// once per visit and again after each claim, for players who have won
// level 5, in three visits out of five.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "engine/widgets.h"
#include "levels/keys.h"
#include "services/daily_model.h"

class DailyBonus : public engine::BehaviourOf<DailyBonus> {
public:
  static constexpr double kClaimEverySeconds = 24.0 * 60 * 60;
  static constexpr double kReminderSeconds = 24.0 * 60 * 60;
  static constexpr int kAutoOpenLevel = 5; // not won: the calendar never opens by itself
  static constexpr int kSecondCycleLevel = 200, kThirdCycleLevel = 400;
  // Automatic opening in three visits of five: a draw from 0 to 4, 0 and 1 suppress it.
  static constexpr int kAutoOpenDraws = 5, kAutoOpenSuppressed = 2;
  static constexpr float kMessageSeconds = 3;
  static constexpr std::string_view kGetBonusNow = "Get Bonus Now!";
  static constexpr std::string_view kUnlockAt200 = "Win Level 200\nTo Unlock";
  static constexpr std::string_view kUnlockAt400 = "Win Level 400\nTo Unlock";
  static constexpr std::string_view kNoVideo = "No video right now, try again soon";
  static constexpr std::string_view kReminderTitle = "Daily Bonus";
  static constexpr std::string_view kReminderMessage = "Your daily bonus is waiting for you.";

  // --- Set up in the scene ----------------------------------------------------
  engine::ObjRef _dailyBonus;                    // the calendar panel
  engine::ObjRef _buttonDailyBonus;              // opens the panel; carries a button
  engine::Ref<engine::Label> _timeText;          // the countdown, or what the calendar waits for
  engine::Ref<engine::Button> _watchVideoButton; // the claim; its text is its label
  std::vector<engine::Ref<DailyModel>> _days;    // day 1 first; never empty
  // In the panel: says why a claim did not start (no video to watch).
  engine::Ref<engine::Label> _videoMessage;

  // --- Computed ---------------------------------------------------------------
  engine::Ref<DailyModel> _currentDayBonus; // the cell the next claim pays
  engine::LocalDateTime _nexTime;           // from when the next claim is allowed
  bool lockDailyBonus = false;              // the calendar is finished and waits for an unlock
  bool _showedDailyOnce = false;            // automatic opening used up or suppressed this visit

  void start() override; // the start sequence
  void lateUpdate(float dt) override;

  // The countdown, every frame after all updates. Allocates nothing while
  // its text stays the same.
  void CheckDailyBonus();
  // Shows the hidden panel, hides the shown one.
  void ShowHideDailyBonus();
  // The claim button: a rewarded video, whose answer claims the cell.
  void WatchVideo();
  void RewardCallback(bool result);
  // Claims the current cell.
  void GetBonus();

private:
  void unlockCheck();
  void unlock(int level, const keys::IntKey& cycle, std::string_view event);
  void calendarPass();
  void readNextTime();
  void setNextTime(const engine::LocalDateTime& at);
  void setClaimButton(bool on);
  void setTime(std::string_view text);
  void wakeForNextChange(double at);
  void showWaiting(long long seconds);
  void remind();
  void report(int day);
  bool lastDayClaimed() const;
  double now() const;

  double nextEpoch_ = 0;        // _nexTime in seconds since the epoch
  long long shownSeconds_ = -1; // the remaining whole seconds on the text; -1: none
  bool asking_ = false;         // inside the request for a video
  double messageUntil_ = -1;    // the game time the message goes at; < 0: not shown
  double wakeDue_ = -1;         // the game time a delayed check is due at
};
