#pragma once
// Local reminders that outlive the game: each one waits in an SQLite file in
// the data folder until its time comes, and is then shown once, also when it
// fell due while the game was closed (the first deliverDue() after the start
// shows it).
#include "engine/log.h"
#include "engine/notifier.h"
#include "platform/notify/reminder_db.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>

namespace platform {

// Puts a reminder whose time has come in front of the player.
class ReminderDisplay {
public:
  virtual ~ReminderDisplay() = default;
  // False when there is no way to show it here; the reminder is then only logged.
  virtual bool show(const engine::Reminder& reminder) = 0;
};

// The run's wall clock: seconds since the epoch.
using EpochSeconds = std::function<double()>;

// The reminder file inside a data folder.
std::filesystem::path reminderFile(const std::filesystem::path& dataDir);

class ReminderScheduler final : public engine::Notifier {
public:
  // Opens (or creates) `file`. When it cannot be used the reminders of this
  // run are kept in memory; the reason goes to `log` and, when given, to
  // `messages`. `display` may be null (reminders are then only logged).
  ReminderScheduler(std::filesystem::path file, const engine::Log& log, EpochSeconds clock,
                    std::unique_ptr<ReminderDisplay> display, std::ostream* messages = nullptr);

  int schedule(double delaySeconds, std::string title, std::string message,
               engine::Color smallIconColor, std::string icon) override;
  void cancel(int id) override;
  int nextId() const override;

  // Shows and removes every reminder whose time has come. Called every
  // frame: while nothing is due it only compares the clock with the
  // earliest due time.
  void deliverDue();
  // Seconds until deliverDue() has a reminder to show (infinity: none).
  double secondsToNext() const { return std::max(nextDue_ - clock_(), 0.0); }

  // Whether reminders reach the file (false: kept in memory for this run).
  bool persistent() const { return reminders_.persistent; }
  const std::filesystem::path& file() const { return file_; }

private:
  template <class Operation> auto withDb(Operation operation);
  void refreshNextDue();
  void show(const engine::Reminder& reminder);

  std::filesystem::path file_;
  const engine::Log& log_;
  EpochSeconds clock_;
  std::unique_ptr<ReminderDisplay> display_;
  OpenedReminders reminders_;
  // Infinity while nothing is pending.
  double nextDue_ = std::numeric_limits<double>::infinity();
};

} // namespace platform
