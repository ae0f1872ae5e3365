/*
 * Keeps pending reminders in one SQLite table and hands out their ids through SQLite's own
 * AUTOINCREMENT counter. openReminders() picks the database: the file, a fresh file in place of a
 * damaged one, or memory. Each way ends in the constructor, which creates the table, seeds the
 * counter and prepares the statements the other methods reuse. Those statements are shared state,
 * so each use is wrapped in a Reset. Failures surface as StoreError, and work that takes several
 * statements runs in a transaction.
 */
#include "platform/notify/reminder_db.h"

#include "platform/store/sqlite_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// `due` is wall-clock time in seconds since the epoch; `color` is 0xRRGGBBAA.
// The CHECK keeps ids within 32 bits: SQLite itself would go on to 2^63.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS reminders ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT CHECK (id BETWEEN 1 AND 2147483647), "
    "due REAL NOT NULL, title TEXT NOT NULL, message TEXT NOT NULL, "
    "color INTEGER NOT NULL, icon TEXT NOT NULL)";
// SQLite keeps the last id handed out in sqlite_sequence and goes on from there. Planting firstId
// - 1 before the first insert makes firstId the first id; a file that already has a counter keeps
// it.
constexpr const char* kSeed =
    "INSERT INTO sqlite_sequence (name, seq) SELECT 'reminders', ?1 "
    "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'reminders')";
constexpr const char* kInsert =
    "INSERT INTO reminders (due, title, message, color, icon) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kInsertWithId =
    "INSERT INTO reminders (due, title, message, color, icon, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kRemove = "DELETE FROM reminders WHERE id = ?1";
constexpr const char* kSelectDue = "SELECT id, title, message, color, icon FROM reminders "
                                   "WHERE due <= ?1 ORDER BY due, id";
constexpr const char* kRemoveDue = "DELETE FROM reminders WHERE due <= ?1";
constexpr const char* kEarliest = "SELECT MIN(due) FROM reminders";
constexpr const char* kLastId = "SELECT seq FROM sqlite_sequence WHERE name = 'reminders'";
constexpr const char* kSetLastId = "UPDATE sqlite_sequence SET seq = ?1 WHERE name = 'reminders'";
constexpr const char* kIdTaken = "SELECT 1 FROM reminders WHERE id = ?1";
constexpr const char* kLayout = "a reminder file";
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

constexpr double kIdEpoch = 1704067200; // 2024-01-01T00:00:00Z
// Room above the first id for the ids a file hands out before it wraps.
constexpr std::int64_t kFirstIdRange = kMaxReminderId - (std::int64_t{1} << 24);

constexpr std::string_view kMemoryOnly = "reminders of this run are kept in memory only";
constexpr sqlite::Wording kWording{"reminder file", kMemoryOnly};

// Leaves a statement ready for its next use, also when a step threw.
class Reset {
public:
  explicit Reset(sqlite3_stmt* statement) : statement_(statement) {}
  ~Reset() {
    sqlite3_reset(statement_);
    // Drops the pointers bindText() left in the statement before the strings behind them go away.
    sqlite3_clear_bindings(statement_);
  }
  Reset(const Reset&) = delete;
  Reset& operator=(const Reset&) = delete;

private:
  sqlite3_stmt* statement_;
};

// SQLITE_STATIC means SQLite does not copy the text: it must stay alive and unchanged until the
// statement has been stepped and its bindings are cleared or it is destroyed.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer; SQLite would take that as NULL.
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// Red 255, green 128, blue 0, alpha 255 packs to 0xFF8000FF. The 64-bit type keeps that positive,
// where a 32-bit int would not hold it.
std::int64_t packColor(engine::Color c) {
  return (std::int64_t{c.r} << 24) | (std::int64_t{c.g} << 16) | (std::int64_t{c.b} << 8) | c.a;
}

engine::Color unpackColor(std::int64_t v) {
  const auto channel = [v](int shift) { return static_cast<unsigned char>((v >> shift) & 0xff); };
  return {channel(24), channel(16), channel(8), channel(0)};
}

// For statements that yield no rows: anything but SQLITE_DONE, even a row, counts as a failure.
void stepDone(sqlite3* db, sqlite3_stmt* statement) {
  if (const int code = sqlite3_step(statement); code != SQLITE_DONE) sqlite::fail(db, code);
}

int clampId(std::int64_t id) {
  return static_cast<int>(std::clamp<std::int64_t>(id, 1, kMaxReminderId));
}

OpenedReminders inMemory(int firstId, std::string message) {
  return {ReminderDb::inMemory(firstId), std::move(message), false};
}

OpenedReminders replaceDamaged(const fs::path& file, const std::string& reason, int firstId) {
  return sqlite::replaceDamaged<OpenedReminders>(
      file, reason, kWording, [&] { return ReminderDb::openFile(file, firstId); },
      [firstId](std::string message) { return inMemory(firstId, std::move(message)); });
}

} // namespace

// One day after the start of 2024 gives 86400 % kFirstIdRange + 1 = 86401. The result lies between
// 1 and kFirstIdRange, which leaves at least 2^24 ids before the limit.
int firstReminderId(double now) {
  double seconds = now - kIdEpoch;
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(seconds >= 0)) seconds = 0; // a clock before 2024, or no clock at all
  // The cap also catches infinity, which could not be converted to an integer.
  seconds = std::min(seconds, 1e15);
  return static_cast<int>(static_cast<std::int64_t>(seconds) % kFirstIdRange) + 1;
}

ReminderDb ReminderDb::openFile(const fs::path& file, int firstId) {
  sqlite::checkRegularFile(file);
  sqlite::checkFolderWritable(file);
  auto db = sqlite::open(file, kOpenFlags);
  sqlite::checkIntact(db.get());
  sqlite::checkFileWritable(db.get());
  // Checked before anything is written, so that a file that is not ours stays untouched.
  sqlite::checkOwnTables(db.get(), {"reminders"});
  if (sqlite::hasTable(db.get(), "reminders")) {
    // Preparing a statement makes SQLite look up its columns, so a table of the same name with
    // another layout fails here, before the constructor writes to the file. The prepared
    // statements themselves are dropped at once.
    sqlite::prepare(db.get(), kSelectDue, kLayout);
    sqlite::prepare(db.get(), kLastId, kLayout);
  }
  return ReminderDb(std::move(db), firstId);
}

ReminderDb ReminderDb::inMemory(int firstId) { return ReminderDb(sqlite::openInMemory(), firstId); }

ReminderDb ReminderDb::copyToMemory(int firstId) const {
  try {
    auto memory = sqlite::openInMemory();
    sqlite3_backup* backup = sqlite3_backup_init(memory.get(), "main", db_.get(), "main");
    if (backup == nullptr) return inMemory(firstId);
    // -1 copies all pages in one step. The copy brings the id counter along, so ids continue where
    // the file left off, and firstId only matters if the copy has no counter.
    const int code = sqlite3_backup_step(backup, -1);
    // Finished before the result is looked at, so the backup is released on failure too, and
    // before the copy is used as a database.
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) return inMemory(firstId);
    return ReminderDb(std::move(memory), firstId);
  } catch (const StoreError&) {
    return inMemory(firstId);
  }
}

// Runs for new and existing databases alike, since both the table and the seed are only added when
// absent. The order matters: creating an AUTOINCREMENT table is what makes SQLite create
// sqlite_sequence, which the seed needs, and the kept statements can only be prepared once the
// table exists.
ReminderDb::ReminderDb(detail::Db db, int firstId) : db_(std::move(db)) {
  sqlite3* raw = db_.get();
  // FULL syncs every commit: a reminder is on disk when the call returns.
  sqlite::makeDurable(raw);
  {
    sqlite::Transaction transaction(raw);
    sqlite::exec(raw, kCreateTable);
    const auto seed = sqlite::prepare(raw, kSeed);
    sqlite3_bind_int64(seed.get(), 1, std::int64_t{clampId(firstId)} - 1);
    stepDone(raw, seed.get());
    transaction.commit();
  }
  constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
  insert_ = sqlite::prepare(raw, kInsert, kLayout, kKeep);
  remove_ = sqlite::prepare(raw, kRemove, kLayout, kKeep);
  selectDue_ = sqlite::prepare(raw, kSelectDue, kLayout, kKeep);
  removeDue_ = sqlite::prepare(raw, kRemoveDue, kLayout, kKeep);
  earliest_ = sqlite::prepare(raw, kEarliest, kLayout, kKeep);
}

// Fills parameters 1 to 5, which both insert statements have in common; the id, parameter 6 of
// kInsertWithId, is left to the caller. The reminder must outlive the step, as its texts are not
// copied.
void ReminderDb::bindReminder(sqlite3_stmt* insert, double due, const engine::Reminder& r) {
  sqlite3_bind_double(insert, 1, due);
  bindText(insert, 2, r.title);
  bindText(insert, 3, r.message);
  sqlite3_bind_int64(insert, 4, packColor(r.smallIconColor));
  bindText(insert, 5, r.icon);
}

// Reads the counter rather than the highest id in the table, because ids of removed reminders
// count as used. A counter of 41 gives 42; a missing counter or one at the limit gives 0.
int ReminderDb::nextId() const {
  sqlite3* raw = db_.get();
  const auto lastId = sqlite::prepare(raw, kLastId);
  const int code = sqlite3_step(lastId.get());
  if (code != SQLITE_ROW) {
    if (code != SQLITE_DONE) sqlite::fail(raw, code);
    return 0;
  }
  const std::int64_t last = sqlite3_column_int64(lastId.get(), 0);
  return last >= 0 && last < kMaxReminderId ? static_cast<int>(last + 1) : 0;
}

int ReminderDb::add(double due, const engine::Reminder& reminder, int wrapTo) {
  sqlite3_stmt* insert = insert_.get();
  int code = SQLITE_OK;
  {
    const Reset reset(insert);
    bindReminder(insert, due, reminder);
    code = sqlite3_step(insert);
    if (code == SQLITE_DONE) return static_cast<int>(sqlite3_last_insert_rowid(db_.get()));
    // The id range is the table's only CHECK, so this code means the ids have run out and is the
    // one failure that is not thrown. Telling it from other constraint errors relies on the
    // connection reporting extended result codes.
    if (code != SQLITE_CONSTRAINT_CHECK) sqlite::fail(db_.get(), code);
  }
  return addAfterTheLastId(due, reminder, wrapTo);
}

// The ids reached the 32-bit limit: this one is picked here, from after the
// last id handed out or, at the limit, from `wrapTo`, skipping ids in use.
int ReminderDb::addAfterTheLastId(double due, const engine::Reminder& reminder, int wrapTo) {
  sqlite3* raw = db_.get();
  sqlite::Transaction transaction(raw);
  // Starting at the limit makes a missing counter row lead to `wrapTo` as well.
  std::int64_t last = kMaxReminderId;
  {
    const auto lastId = sqlite::prepare(raw, kLastId);
    const int code = sqlite3_step(lastId.get());
    if (code == SQLITE_ROW) last = sqlite3_column_int64(lastId.get(), 0);
    if (code != SQLITE_ROW && code != SQLITE_DONE) sqlite::fail(raw, code);
  }
  std::int64_t id = last >= 0 && last < kMaxReminderId ? last + 1 : clampId(wrapTo);
  const auto taken = sqlite::prepare(raw, kIdTaken);
  for (;;) {
    // A statement that has been stepped must be reset before it takes a new binding, so each round
    // has its own Reset.
    const Reset reset(taken.get());
    sqlite3_bind_int64(taken.get(), 1, id);
    const int code = sqlite3_step(taken.get());
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) sqlite::fail(raw, code);
    // Past the limit the search goes on at 1. With `wrapTo` 500 and the ids 500 and 501 pending,
    // it stops at 502.
    id = id < kMaxReminderId ? id + 1 : 1;
  }
  const auto insert = sqlite::prepare(raw, kInsertWithId);
  bindReminder(insert.get(), due, reminder);
  sqlite3_bind_int64(insert.get(), 6, id);
  stepDone(raw, insert.get());
  // An id below the last one does not move SQLite's counter by itself.
  const auto setLast = sqlite::prepare(raw, kSetLastId);
  // With 502 recorded, the next search here starts at 503 instead of going back to `wrapTo`.
  sqlite3_bind_int64(setLast.get(), 1, id);
  stepDone(raw, setLast.get());
  transaction.commit();
  return static_cast<int>(id);
}

bool ReminderDb::remove(int id) {
  sqlite3_stmt* remove = remove_.get();
  const Reset reset(remove);
  sqlite3_bind_int64(remove, 1, id);
  stepDone(db_.get(), remove);
  // A delete that matches nothing still succeeds, so the number of changed rows tells whether the
  // id was pending.
  return sqlite3_changes(db_.get()) > 0;
}

// The select and the delete share one transaction, the same condition and the same `now`, so the
// rows removed are the rows returned. Once this returns, the list is the only copy of those
// reminders.
std::vector<engine::Reminder> ReminderDb::takeDue(double now) {
  sqlite3* raw = db_.get();
  sqlite::Transaction transaction(raw);
  std::vector<engine::Reminder> due;
  {
    sqlite3_stmt* select = selectDue_.get();
    const Reset reset(select);
    sqlite3_bind_double(select, 1, now);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
      due.push_back({sqlite3_column_int(select, 0), 0, std::string(sqlite::columnText(select, 1)),
                     std::string(sqlite::columnText(select, 2)),
                     unpackColor(sqlite3_column_int64(select, 3)),
                     std::string(sqlite::columnText(select, 4))});
    }
    if (code != SQLITE_DONE) sqlite::fail(raw, code);
  }
  {
    sqlite3_stmt* removeDue = removeDue_.get();
    const Reset reset(removeDue);
    sqlite3_bind_double(removeDue, 1, now);
    stepDone(raw, removeDue);
  }
  transaction.commit();
  return due;
}

double ReminderDb::earliestDue() const {
  sqlite3_stmt* earliest = earliest_.get();
  const Reset reset(earliest);
  const int code = sqlite3_step(earliest);
  if (code != SQLITE_ROW) sqlite::fail(db_.get(), code);
  // MIN() over an empty table still gives one row, holding NULL. That is why a missing row is a
  // failure above, while NULL means that nothing is pending.
  if (sqlite3_column_type(earliest, 0) == SQLITE_NULL) {
    return std::numeric_limits<double>::infinity();
  }
  return sqlite3_column_double(earliest, 0);
}

OpenedReminders openReminders(const fs::path& file, int firstId) {
  // SQLite creates a missing file but not its folder, so the folder comes first.
  if (auto problem = sqlite::createFolder(file, kMemoryOnly)) {
    return inMemory(firstId, std::move(*problem));
  }
  try {
    return {ReminderDb::openFile(file, firstId), {}, true};
  } catch (const StoreError& error) {
    if (error.fault() == StoreFault::Damaged) return replaceDamaged(file, error.what(), firstId);
    return inMemory(firstId, fmt::format("cannot use reminder file {} ({}); it is left untouched, "
                                         "and {}",
                                         file.string(), error.what(), kMemoryOnly));
  }
}

} // namespace platform
