#pragma once
// The pending reminders as an SQLite database: a file in the data folder, or
// a database in memory when the file cannot be used. Ids come from the
// database, unique and positive for the life of the file; a new file starts
// them from the wall clock, so that ids a lost or moved-aside file handed out
// (and the game may still hold under its keys) are not handed out again.
#include "engine/notifier.h"
#include "platform/store/sqlite_store.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace platform {

inline constexpr int kMaxReminderId = std::numeric_limits<std::int32_t>::max();

// The first id of a new file at wall-clock time `now` (seconds since the
// epoch): seconds since the start of 2024, which grows faster than a player
// can use up ids, wrapped to stay far below kMaxReminderId.
int firstReminderId(double now);

class ReminderDb {
public:
  // Opens the reminders in `file`, creating the file when absent; a new file
  // hands out ids from `firstId` on. Throws StoreError when the file cannot
  // serve, leaving it as it was.
  static ReminderDb openFile(const std::filesystem::path& file, int firstId);
  static ReminderDb inMemory(int firstId);
  // The pending reminders copied into memory, for when the file stops
  // taking writes; an empty one when even reading fails.
  ReminderDb copyToMemory(int firstId) const;

  // Each of these throws StoreError when the database fails; nothing
  // changes then.

  // Stores the reminder (its id is ignored) and returns its new id. When the
  // ids have reached kMaxReminderId they go on from `wrapTo`.
  int add(double due, const engine::Reminder& reminder, int wrapTo);
  // Whether a pending reminder had that id.
  bool remove(int id);
  // Removes and returns every reminder due at `now`, earliest first.
  // Their delaySeconds is 0: they are due now.
  std::vector<engine::Reminder> takeDue(double now);
  // The earliest due time, or infinity when nothing is pending.
  double earliestDue() const;
  // The id the next add() hands out, unless the ids have reached
  // kMaxReminderId (then 0: it depends on the wrap).
  int nextId() const;

private:
  explicit ReminderDb(detail::Db db, int firstId);
  void bindReminder(sqlite3_stmt* insert, double due, const engine::Reminder& reminder);
  int addAfterTheLastId(double due, const engine::Reminder& reminder, int wrapTo);

  detail::Db db_;
  detail::Statement insert_;
  detail::Statement remove_;
  detail::Statement selectDue_;
  detail::Statement removeDue_;
  detail::Statement earliest_;
};

// A reminder database for the run, never failing to give one.
struct OpenedReminders {
  ReminderDb db;
  std::string message;     // one line naming the file and the problem, or empty
  bool persistent = false; // whether reminders reach the file
};

// A damaged file is moved aside (never overwritten or emptied) and a fresh
// one started; a file or folder that cannot be used is left alone and the
// run keeps its reminders in memory. Creates the file's folder when needed.
OpenedReminders openReminders(const std::filesystem::path& file, int firstId);

} // namespace platform
