/*
 * Sits between the game and the reminder database: it turns delays into due times, logs what
 * happens and hands due reminders to the display. nextDue_ caches the earliest due time, so the
 * frequent deliverDue() calls need no query while nothing is due; whatever changes the database
 * must update it. Apart from nextId(), database calls go through withDb(), which moves the run to
 * memory when the file fails.
 */
#include "platform/notify/reminder_scheduler.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Longer than any reminder the game sets; keeps due times finite.
constexpr double kLongestDelay = 100.0 * 365 * 24 * 3600;

// NaN is handled apart because std::clamp would pass it through; a delay of -5 becomes 0.
double sensibleDelay(double seconds) {
  return std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, kLongestDelay);
}

// A clock that gives no time at all makes the reminder due at once.
double dueTime(double now, double delay) {
  const double due = now + delay;
  return std::isfinite(due) ? due : 0;
}

} // namespace

fs::path reminderFile(const fs::path& dataDir) { return dataDir / "reminders.sqlite"; }

// The database is opened with file_ and clock_, so both must stay declared before reminders_ in
// the class.
ReminderScheduler::ReminderScheduler(fs::path file, const engine::Log& log, EpochSeconds clock,
                                     std::unique_ptr<ReminderDisplay> display,
                                     std::ostream* messages)
    : file_(std::move(file)), log_(log), clock_(std::move(clock)), display_(std::move(display)),
      reminders_(openReminders(file_, firstReminderId(clock_()))) {
  if (!reminders_.message.empty()) {
    log_.write(reminders_.message);
    if (messages != nullptr) *messages << reminders_.message << '\n';
  }
  // Picks up reminders left by an earlier run, including those that fell due meanwhile.
  refreshNextDue();
}

// A file that stops working mid-run is left as it is: its pending reminders
// are copied into memory and the run goes on there.
template <class Operation> auto ReminderScheduler::withDb(Operation operation) {
  try {
    return operation(reminders_.db);
  } catch (const StoreError& error) {
    log_.line("reminder file ", file_.string(), " failed (", error.what(),
              "); reminders of this run are kept in memory only");
    reminders_.db = reminders_.db.copyToMemory(firstReminderId(clock_()));
    reminders_.persistent = false;
    // The operation runs a second time, so it must not use up what it captured. If this run fails
    // too, the error reaches the caller.
    return operation(reminders_.db);
  }
}

int ReminderScheduler::schedule(double delaySeconds, std::string title, std::string message,
                                engine::Color smallIconColor, std::string icon) {
  const double now = clock_();
  const double delay = sensibleDelay(delaySeconds);
  const double due = dueTime(now, delay);
  const engine::Reminder reminder{
      0, 0, std::move(title), std::move(message), smallIconColor, std::move(icon)};
  // Ids go on from the clock once they reach the 32-bit limit.
  const int wrapTo = firstReminderId(now);
  const int id = withDb([&](ReminderDb& db) { return db.add(due, reminder, wrapTo); });
  // A new reminder can only bring the next due time forward, so no query is needed.
  nextDue_ = std::min(nextDue_, due);
  log_.line("reminder scheduled: id=", id, " delay=", delay, "s title=\"", reminder.title,
            "\" message=\"", reminder.message, "\"");
  return id;
}

void ReminderScheduler::cancel(int id) {
  if (id < 1) {
    log_.line("reminder cancel ignored: id=", id, " (ids start at 1)");
    return;
  }
  if (!withDb([id](ReminderDb& db) { return db.remove(id); })) {
    log_.line("reminder cancel ignored: id=", id, " (no pending reminder has it)");
    return;
  }
  log_.line("reminder cancelled: id=", id);
  refreshNextDue();
}

// Being const, this cannot switch to memory: a failure just gives 0.
int ReminderScheduler::nextId() const {
  try {
    return reminders_.db.nextId();
  } catch (const StoreError&) {
    return 0;
  }
}

void ReminderScheduler::deliverDue() {
  const double now = clock_();
  // Also returns when the clock gives NaN, which a plain `now < nextDue_` would let through.
  if (!(now >= nextDue_)) return;
  const auto due = withDb([now](ReminderDb& db) { return db.takeDue(now); });
  // The reminders have already left the database here, so one the display cannot show is logged
  // and not tried again.
  refreshNextDue();
  for (const auto& reminder : due) show(reminder);
}

void ReminderScheduler::refreshNextDue() {
  nextDue_ = withDb([](ReminderDb& db) { return db.earliestDue(); });
}

void ReminderScheduler::show(const engine::Reminder& reminder) {
  const bool shown = display_ != nullptr && display_->show(reminder);
  log_.line("reminder delivered: id=", reminder.id, " title=\"", reminder.title, "\" message=\"",
            reminder.message, "\" desktop=", shown ? "sent" : "none");
}

} // namespace platform
