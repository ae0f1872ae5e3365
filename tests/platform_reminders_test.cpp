/*
 * Checks reminders from scheduling to display, in two halves. The first runs the scheduler on a
 * database file in a scratch folder, with a clock the test moves by hand and a display that only
 * records, and stops and starts it to see what lasts between runs. Healthy, damaged and unusable
 * files each have tests, told apart by ids, delivery order, log lines and the messages written
 * out. The second half starts real processes: a script standing in for notify-send reports its
 * process id and arguments through a file, and the tests read them back and watch the process
 * state.
 */
#include "platform/notify/desktop_notification.h"
#include "platform/notify/reminder_scheduler.h"
#include "support/eventually.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::ReminderScheduler;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::eventually;
using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

constexpr double kDay = 24 * 3600;
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr int kMaxId = std::numeric_limits<std::int32_t>::max();

bool runningAsRoot() { return ::geteuid() == 0; }

// Runs one or more statements on the file directly, behind the scheduler's back, so stop the
// scheduler first. The ASSERT leaves only this function when opening fails; the calling test goes
// on.
void sql(const fs::path& file, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// What the scheduler put in front of the player, answering as a desktop
// with or without notifications.
struct Shown {
  std::vector<engine::Reminder> reminders;
  bool desktop = true;
};

// The scheduler owns its display and destroys it at each restart, so the records go into a Shown
// that belongs to the fixture and lasts for the whole test.
class RecordingDisplay final : public platform::ReminderDisplay {
public:
  explicit RecordingDisplay(Shown& shown) : shown_(shown) {}
  bool show(const engine::Reminder& reminder) override {
    shown_.reminders.push_back(reminder);
    // The answer ends up in the log as desktop=sent or desktop=none; a reminder counts as
    // delivered in both cases.
    return shown_.desktop;
  }

private:
  Shown& shown_;
};

class Reminders : public testing::Test {
protected:
  // Starts the game's scheduler afresh on the file, as a new run would.
  ReminderScheduler& start() {
    // Assigning the new scheduler alone would build it while the old one still had the file open.
    // Resetting first ends the old run before the next begins.
    scheduler_.reset();
    // The clock reads now_ at each call, so a test passes time just by adding to now_.
    scheduler_ = std::make_unique<ReminderScheduler>(
        file_, log_, [this] { return now_; }, std::make_unique<RecordingDisplay>(shown_),
        &messages_);
    return *scheduler_;
  }
  void stop() { scheduler_.reset(); }

  int remind(double delay, std::string message = "Level 2 waiting for you!") {
    return scheduler_->schedule(delay, "Brick Breaker", std::move(message), kWhite, "bell");
  }

  // The ids shown by one deliverDue().
  std::vector<int> deliver() {
    // The record keeps growing through the test and across restarts, so only the entries past the
    // earlier size belong to this delivery.
    const std::size_t before = shown_.reminders.size();
    scheduler_->deliverDue();
    std::vector<int> ids;
    for (std::size_t i = before; i < shown_.reminders.size(); ++i) {
      ids.push_back(shown_.reminders[i].id);
    }
    return ids;
  }

  // Lists what the scheduler moved out of the way beside the database, known by the prefix of the
  // file name.
  std::vector<fs::path> asideCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      if (entry.path().filename().string().starts_with("reminders.sqlite.corrupt-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  std::vector<std::string> messageLines() const {
    std::vector<std::string> lines;
    std::istringstream in(messages_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir dir_;
  fs::path file_ = dir_ / "data" / "reminders.sqlite";
  engine::Log log_;
  LogCapture logged_{log_};
  double now_ = 1'750'000'000; // June 2025
  std::ostringstream messages_;
  Shown shown_;
  // Declared last so that it is destroyed first: the scheduler refers to the log, clock, messages
  // and record above.
  std::unique_ptr<ReminderScheduler> scheduler_;
};

// Reminders come out by due time, and those due together in the order they were scheduled. With
// delays 30, 10, 20, 10 and a cancelled 5, nothing shows at 9.5 seconds, both tens show at 10, and
// twenty then thirty come in one delivery at 110.
TEST_F(Reminders, DueRemindersAreShownOnceInDueOrderAndCancelledOnesNever) {
  start();
  const int last = remind(30, "thirty");
  const int first = remind(10, "ten");
  const int middle = remind(20, "twenty");
  const int tied = remind(10, "ten again");
  const int cancelled = remind(5, "five");
  const std::vector<int> ids = {last, first, middle, tied, cancelled};
  EXPECT_GE(*std::min_element(ids.begin(), ids.end()), 1);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  // is_sorted accepts equal neighbours, so the set's size is what rules out a repeated id.
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());

  scheduler_->cancel(cancelled);
  EXPECT_THAT(deliver(), IsEmpty());
  now_ += 9.5; // the cancelled one would be due by now
  EXPECT_THAT(deliver(), IsEmpty());
  // Now exactly 10 seconds after scheduling: a reminder is due at its time, not only after it.
  now_ += 0.5;
  EXPECT_THAT(deliver(), ElementsAre(first, tied));
  // With no desktop to show them the reminders are still used up, as the empty delivery below
  // confirms.
  shown_.desktop = false;
  now_ += 100;
  EXPECT_THAT(deliver(), ElementsAre(middle, last));
  EXPECT_THAT(deliver(), IsEmpty());

  const engine::Reminder& shown = shown_.reminders.front();
  EXPECT_EQ(shown.title, "Brick Breaker");
  EXPECT_EQ(shown.message, "ten");
  EXPECT_EQ(shown.smallIconColor, kWhite);
  EXPECT_EQ(shown.icon, "bell");
  // The trailing space keeps one id from matching a longer one that starts with the same digits.
  const auto id = [](int n) { return "id=" + std::to_string(n) + " "; };
  EXPECT_TRUE(logged_.has({"reminder scheduled: ", id(first), "delay=10s",
                           "title=\"Brick Breaker\"", "message=\"ten\""}));
  EXPECT_TRUE(logged_.has({"reminder cancelled: id=" + std::to_string(cancelled)}));
  EXPECT_TRUE(logged_.has({"reminder delivered: ", id(first), "message=\"ten\"", "desktop=sent"}));
  EXPECT_TRUE(logged_.has({"reminder delivered: ", id(last), "desktop=none"}));
  // Ordinary work goes to the log only; the message stream is for trouble with the file.
  EXPECT_THAT(messages_.str(), IsEmpty());
}

// The wait is counted from the current clock to the earliest pending reminder. With delays 10 and
// 30 it is 10, then 6 after four seconds, then 26 once the first is cancelled. Infinity means
// nothing is pending.
TEST_F(Reminders, TheWaitForTheNextOneFollowsSchedulesCancelsAndDeliveries) {
  start();
  EXPECT_EQ(scheduler_->secondsToNext(), std::numeric_limits<double>::infinity());
  const int soon = remind(10);
  remind(30);
  EXPECT_DOUBLE_EQ(scheduler_->secondsToNext(), 10);
  now_ += 4;
  EXPECT_DOUBLE_EQ(scheduler_->secondsToNext(), 6);
  scheduler_->cancel(soon);
  EXPECT_DOUBLE_EQ(scheduler_->secondsToNext(), 26);
  now_ += 40;
  // At 44 seconds the reminder due at 30 is 14 late; the wait stops at zero and does not go
  // negative.
  EXPECT_EQ(scheduler_->secondsToNext(), 0); // overdue: the next delivery shows it
  deliver();
  EXPECT_EQ(scheduler_->secondsToNext(), std::numeric_limits<double>::infinity());
}

TEST_F(Reminders, CancellingAnIdThatIsNotPendingChangesNothing) {
  start();
  // A delay of zero is due at once, so the next delivery uses this id up.
  const int delivered = remind(0);
  deliver();
  const int cancelled = remind(5);
  scheduler_->cancel(cancelled);
  const int pending = remind(10);

  // Covers ids out of range, one not handed out yet, one already shown and one already cancelled.
  // Each must only leave a log line, and the pending reminder must still arrive.
  for (const int id :
       {0, -1, std::numeric_limits<int>::min(), pending + 1000, delivered, cancelled}) {
    SCOPED_TRACE(id);
    scheduler_->cancel(id);
    EXPECT_TRUE(logged_.has({"reminder cancel ignored: id=" + std::to_string(id) + " "}));
  }
  now_ += 10;
  EXPECT_THAT(deliver(), ElementsAre(pending));
}

TEST_F(Reminders, PendingRemindersOutliveTheGameAndShowAtTheNextStart) {
  start();
  EXPECT_TRUE(scheduler_->persistent());
  // Four different channel values, so a mix-up of channels in storage would show.
  const int level = scheduler_->schedule(kDay, "Brick Breaker", "Level 3 waiting for you!",
                                         engine::Color{12, 34, 56, 78}, "bell");
  const int bonus = scheduler_->schedule(3 * kDay, "Daily Bonus \xe2\x9c\x93",
                                         "Your daily bonus is waiting for you.", kWhite, "");
  stop();

  now_ += 2 * kDay; // the level reminder fell due while the game was closed
  start();
  EXPECT_THAT(deliver(), ElementsAre(level));
  const engine::Reminder& shown = shown_.reminders.front();
  EXPECT_EQ(shown.title, "Brick Breaker");
  EXPECT_EQ(shown.message, "Level 3 waiting for you!");
  EXPECT_EQ(shown.smallIconColor, (engine::Color{12, 34, 56, 78}));
  EXPECT_EQ(shown.icon, "bell");
  // Scheduled on day 2 for day 2.5, ahead of the bonus due on day 3 although its id is higher.
  // Both are due when the game returns on day 4, and due time decides the order.
  const int later = remind(kDay / 2);
  EXPECT_GT(later, bonus);
  stop();

  now_ += 2 * kDay;
  start();
  EXPECT_THAT(deliver(), ElementsAre(later, bonus));
  EXPECT_EQ(shown_.reminders.back().title, "Daily Bonus \xe2\x9c\x93");
  EXPECT_EQ(shown_.reminders.back().icon, "");
  stop();
  start();
  // A delivery is recorded in the file, so yet another start must not repeat it.
  EXPECT_THAT(deliver(), IsEmpty());
  EXPECT_THAT(messages_.str(), IsEmpty());
}

// The game keeps ids under its keys across runs and cancels them later: a
// new file must not hand out an id that an earlier file did.
TEST_F(Reminders, ANewFileTakesItsIdsFromTheClockNotFromOne) {
  start();
  const int first = remind(kDay);
  EXPECT_GT(first, 1'000'000);
  stop();
  fs::remove(file_);

  // The clock has to move on, since a new file takes its first id from it; at the same second the
  // id would repeat.
  now_ += 60;
  start();
  EXPECT_GT(remind(kDay), first);
}

TEST_F(Reminders, IdsNeverPassTheLargest32BitNumber) {
  start();
  const int early = remind(kDay);
  stop();
  // sqlite_sequence holds the last id given out by an AUTOINCREMENT table. Set to 2147483646, it
  // leaves exactly one more id that fits in 32 bits.
  sql(file_, "UPDATE sqlite_sequence SET seq = 2147483646 WHERE name = 'reminders'");

  start();
  const int top = remind(10);
  EXPECT_EQ(top, kMaxId);
  // Past the limit ids go on from the clock's, which `early` still holds.
  EXPECT_EQ(early, platform::firstReminderId(now_));
  const int wrapped = remind(20);
  EXPECT_EQ(wrapped, early + 1);
  const int next = remind(30);
  EXPECT_EQ(next, wrapped + 1);
  stop();
  start();
  // The largest id is still in the file after reopening, yet numbering must go on from the lower
  // run and not from that maximum.
  const int afterReopen = remind(40);
  EXPECT_EQ(afterReopen, next + 1);

  now_ += 2 * kDay;
  EXPECT_THAT(deliver(), ElementsAre(top, wrapped, next, afterReopen, early));
}

// One way to spoil a closed reminder file. The lambdas below capture nothing, so they convert to
// the plain function pointer.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& file);
};

// GoogleTest finds this by argument type and prints the name in place of raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedReminderFile : public Reminders, public testing::WithParamInterface<Damage> {};

// A damaged file is kept as evidence, byte for byte, under another name, and reminders go on in a
// new file that persists. The player is told once, with both paths.
TEST_P(DamagedReminderFile, IsMovedAsideUnchangedAndAFreshFileGoesOnWithHigherIds) {
  start();
  const int before = remind(kDay);
  stop();
  GetParam().apply(file_);
  // Read before the restart, because afterwards the content is found only in the copy set aside.
  const auto damaged = readFile(file_);

  // Moves the clock so that the ids of the new file start above those handed out from the damaged
  // one.
  now_ += 60;
  start();

  const auto lines = messageLines();
  ASSERT_EQ(lines.size(), 1u) << messages_.str();
  EXPECT_THAT(lines[0], HasSubstr(file_.string()));
  EXPECT_THAT(lines[0], HasSubstr("damaged"));
  EXPECT_TRUE(logged_.has({lines[0]}));
  const auto copies = asideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr(copies[0].string()));
  EXPECT_EQ(readFile(copies[0]), damaged);

  EXPECT_TRUE(scheduler_->persistent());
  const int after = remind(10);
  EXPECT_GT(after, before);
  stop();
  now_ += 10;
  start();
  EXPECT_THAT(deliver(), ElementsAre(after));
  // The messages build up across restarts, so a count still at one shows that the fresh file
  // opened without complaint.
  EXPECT_EQ(messageLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedReminderFile,
    testing::Values(
        Damage{"GarbageBytes",
               [](const fs::path& file) {
                 // The explicit length keeps what follows the embedded zero byte; built from a
                 // plain C string, the text would stop there. The 31 bytes include the literal's
                 // closing zero.
                 writeFile(file, std::string("reminders: level 3\n\x00\x01\xff garbage", 31));
               }},
        Damage{"HeaderOnly",
               [](const fs::path& file) { writeFile(file, readFile(file)->substr(0, 100)); }},
        Damage{"ForeignLayout",
               [](const fs::path& file) {
                 // The healthy file already has a table of this name, so it must go before the
                 // CREATE. The result is a sound SQLite database whose columns are not the
                 // scheduler's.
                 fs::remove(file);
                 sql(file,
                     "CREATE TABLE reminders (name TEXT); INSERT INTO reminders VALUES ('a')");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Obstacle {
  const char* name;
  // Root passes over permission bits, so cases built on them would put nothing in the way.
  bool needsNonRoot;
  // Puts the obstacle in place and returns the path the message must name.
  fs::path (*make)(const fs::path& file);
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

// Unlike damage, an obstacle must not lead to anything being moved, replaced or created.
class UnusableReminderFile : public Reminders, public testing::WithParamInterface<Obstacle> {
protected:
  // Every byte under the scratch folder, to see that nothing was touched.
  std::map<std::string, std::optional<std::string>> snapshot() const {
    std::map<std::string, std::optional<std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      files[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "(folder)";
    }
    return files;
  }
};

// When the file can't be used, the scheduler names the path at fault once and works from memory:
// ids, order and delivery behave as usual, but nothing persists.
TEST_P(UnusableReminderFile, IsLeftAloneAndTheRunKeepsItsRemindersInMemory) {
  if (GetParam().needsNonRoot && runningAsRoot()) GTEST_SKIP() << "root ignores file rights";
  const fs::path named = GetParam().make(file_);
  const auto before = snapshot();

  start();

  const auto lines = messageLines();
  ASSERT_EQ(lines.size(), 1u) << messages_.str();
  EXPECT_THAT(lines[0], HasSubstr(named.string()));
  EXPECT_THAT(lines[0], HasSubstr("kept in memory only"));
  EXPECT_TRUE(logged_.has({lines[0]}));
  EXPECT_FALSE(scheduler_->persistent());

  const int first = remind(10);
  const int second = remind(5);
  EXPECT_GE(first, 1);
  EXPECT_NE(first, second);
  now_ += 10;
  EXPECT_THAT(deliver(), ElementsAre(second, first));
  // Stopped before the comparison, so that anything written while shutting down would be seen too.
  stop();
  EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, UnusableReminderFile,
                         testing::Values(Obstacle{"FolderInPlaceOfTheFile", false,
                                                  [](const fs::path& file) {
                                                    // The file inside shows, through the snapshot, that
                                                    // the folder was neither emptied nor replaced.
                                                    writeFile(file / "keep.txt", "mine");
                                                    return file;
                                                  }},
                                         Obstacle{"DataFolderIsAFile", false,
                                                  [](const fs::path& file) {
                                                    writeFile(file.parent_path(),
                                                              "a file where the folder should be");
                                                    // The database path can't even exist here, so the
                                                    // message has to name the folder's path instead.
                                                    return file.parent_path();
                                                  }},
                                         Obstacle{"ReadOnlyFolder", true,
                                                  [](const fs::path& file) {
                                                    fs::create_directories(file.parent_path());
                                                    // Without the write bit nothing can be created in
                                                    // the folder, while read and execute still let the
                                                    // snapshot list it.
                                                    fs::permissions(file.parent_path(),
                                                                    fs::perms::owner_read |
                                                                        fs::perms::owner_exec);
                                                    return file;
                                                  }},
                                         Obstacle{"ReadOnlyFile", true,
                                                  [](const fs::path& file) {
                                                    // SQLite takes an empty file as an empty database,
                                                    // so the missing write permission is the only
                                                    // obstacle and not damage.
                                                    writeFile(file, "");
                                                    fs::permissions(file, fs::perms::owner_read);
                                                    return file;
                                                  }},
                                         Obstacle{"UnreadableFile", true,
                                                  [](const fs::path& file) {
                                                    writeFile(file, "");
                                                    fs::permissions(file, fs::perms::none);
                                                    return file;
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Desktop notifications --------------------------------------------------

// The state letter of a process ('Z' for one that ended but was not
// reaped), or 0 when there is no such process any more.
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return 0;
  // The line reads like "42 (name) Z 1 ...". The name may itself contain spaces or brackets, so
  // the last closing bracket marks its end and the state stands two characters on.
  const auto end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

class DesktopNotifications : public testing::Test {
protected:
  // A notify-send stand-in, first on PATH, that writes its process id and
  // then its arguments, one per line.
  DesktopNotifications() {
    const std::string out = out_.string();
    // Written under a temporary name and then renamed in the same folder, so once the file exists
    // it is complete. The shell's own process id is that of the process the notifier started. One
    // argument per line means that arguments under test can't contain line breaks.
    writeFile(bin_ / "notify-send", "#!/bin/sh\n{ echo \"$$\"; printf '%s\\n' \"$@\"; } > '" + out +
                                        ".tmp' && mv '" + out + ".tmp' '" + out + "'\n");
    fs::permissions(bin_ / "notify-send", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    path_.emplace("PATH", bin_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  }

  struct Call {
    pid_t pid = 0;
    std::vector<std::string> args;
  };

  // The arguments of the notify-send started last.
  Call nextCall() {
    Call call;
    // The notifier doesn't hand back the arguments, and the script may still be running when
    // show() returns, so this waits for its file. On a timeout the test fails and gets an empty
    // Call.
    if (!eventually([&] { return fs::exists(out_); })) {
      ADD_FAILURE() << "notify-send did not run";
      return call;
    }
    std::ifstream in(out_);
    std::string line;
    std::getline(in, line);
    call.pid = static_cast<pid_t>(std::stol(line));
    while (std::getline(in, line)) call.args.push_back(line);
    // Removed so that the next call waits for a new report and doesn't read this one again.
    fs::remove(out_);
    return call;
  }

  // An ended child stays in state Z until its parent collects it, so the wait can't miss the
  // moment. A process already collected gives 0 and fails here.
  static void waitUntilEnded(pid_t pid) {
    EXPECT_TRUE(eventually([pid] { return processState(pid) == 'Z'; })) << processState(pid);
  }

  TempDir dir_;
  fs::path bin_ = dir_ / "bin";
  fs::path out_ = dir_ / "args";
  std::optional<ScopedEnv> path_;
};

TEST_F(DesktopNotifications, TitleAndMessageArriveAsExactSingleArguments) {
  // A file that exists only if some shell interpreted the text: the commands in the first case
  // would create it.
  const std::string trap = (dir_ / "ran").string();
  struct Case {
    engine::Reminder reminder;
    std::vector<std::string> expected;
  };
  // The icon "bell" becomes appointment-soon, another name is passed as it stands, and an empty
  // one leaves the option out. The "--" ends the options, so a title such as "-u critical" or a
  // message "--help" stays text.
  const std::vector<Case> cases = {
      {{1, 0, "It's \"quoted\" & `touch " + trap + "`",
        "$(touch " + trap + "); touch " + trap + " | cat > " + trap, kWhite, "bell"},
       {"--app-name=Brick Breaker", "--icon=appointment-soon", "--",
        "It's \"quoted\" & `touch " + trap + "`",
        "$(touch " + trap + "); touch " + trap + " | cat > " + trap}},
      {{2, 0, "-u critical", "--help", kWhite, "my-icon"},
       {"--app-name=Brick Breaker", "--icon=my-icon", "--", "-u critical", "--help"}},
      {{3, 0, "  two  spaces  ", "tab\there * ? ~ $HOME 'single' \\n", kWhite, ""},
       {"--app-name=Brick Breaker", "--", "  two  spaces  ", "tab\there * ? ~ $HOME 'single' \\n"}},
  };
  platform::DesktopNotification desktop("Brick Breaker");
  for (const auto& [reminder, expected] : cases) {
    SCOPED_TRACE(reminder.title);
    ASSERT_TRUE(desktop.show(reminder));
    EXPECT_EQ(nextCall().args, expected);
  }
  EXPECT_FALSE(fs::exists(trap));
}

TEST_F(DesktopNotifications, FinishedOnesAreReapedByTheNextShowAndAtTheEnd) {
  // Declared outside the block because it is checked after the notifier's destructor has run.
  pid_t second = 0;
  {
    platform::DesktopNotification desktop("Brick Breaker");
    ASSERT_TRUE(desktop.show({1, 0, "Daily Bonus", "one", kWhite, "bell"}));
    const pid_t first = nextCall().pid;
    // The first process must have ended before the next show(), or there would be nothing to
    // collect yet and the check below would depend on timing.
    waitUntilEnded(first);
    ASSERT_TRUE(desktop.show({2, 0, "Daily Bonus", "two", kWhite, "bell"}));
    // Zero means that the process has left the process table: the second show() collected it.
    EXPECT_EQ(processState(first), 0);
    second = nextCall().pid;
    waitUntilEnded(second);
  }
  EXPECT_EQ(processState(second), 0);
}

TEST_F(DesktopNotifications, WithoutAnyNotifySendNothingIsShown) {
  const fs::path empty = dir_ / "empty";
  fs::create_directories(empty);
  const fs::path notRunnable = dir_ / "not-runnable";
  writeFile(notRunnable / "notify-send", "#!/bin/sh\n");
  // Readable but without any execute bit, which stops even root from running it, so this case
  // needs no skip.
  fs::permissions(notRunnable / "notify-send", fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& folder : {empty, notRunnable}) {
    SCOPED_TRACE(folder.filename().string());
    const ScopedEnv path("PATH", folder.string());
    platform::DesktopNotification desktop("Brick Breaker");
    EXPECT_FALSE(desktop.show({1, 0, "Daily Bonus", "message", kWhite, "bell"}));
  }
}

} // namespace
