// The progress file at its edges: a write cut off by a crash, names SQLite
// would read as something else, things that are not files, and values or
// tables the game never wrote.
#include "platform/notify/reminder_db.h"
#include "platform/store/open_store.h"
#include "platform/store/sqlite_store.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using testing::HasSubstr;
using testing_support::readFile;
using testing_support::TempDir;

// Runs raw SQL through a connection of its own, so a test can put into a file what the store would
// not write. Opening creates the file if there is none, but not its directory. A failed ASSERT
// here ends this helper, not the calling test.
void sql(const fs::path& file, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Fixture with a temporary directory of its own, a path for the progress file that nothing has
// created yet, and a log whose lines are collected for checking.
class StoreEdges : public testing::Test {
protected:
  StoreEdges() {
    // SQLite and mkfifo create a file but no parent directories, so the directory has to be there
    // before a test body runs.
    fs::create_directories(file_.parent_path());
    log_.setSink([this](std::string_view line) { lines_.emplace_back(line); });
  }

  // Finds what was moved aside by its name, for instance "progress.db.corrupt-" followed by any
  // ending.
  std::vector<fs::path> asideCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      if (entry.path().filename().string().starts_with(file_.filename().string() + ".corrupt-"))
        found.push_back(entry.path());
    return found;
  }

  // A store holding CurrentLevel 7 and LastLevel 7.
  void saveLevelSeven() {
    // The store is closed when this function returns, so callers can then open, copy or replace
    // the file with the committed values in it.
    SqliteStore store(file_);
    store.setInt("CurrentLevel", 7);
    store.setInt("LastLevel", 7);
  }

  // The files a kill in the middle of a write leaves in `into`: the store
  // partly changed (enough pages to spill out of SQLite's cache) and the
  // journal that takes the change back.
  void cutOffWrite(const fs::path& into) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // The 400 rows carry 200 hex characters each, about 80 KB, against a cache of two pages.
    // SQLite therefore has to write changed pages to the file before any commit, and must first
    // save the old content in the journal.
    const char* write = "PRAGMA cache_size = 2; BEGIN IMMEDIATE; "
                        "UPDATE entries SET value = 99 WHERE key = 'CurrentLevel'; "
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 400) INSERT INTO entries "
                        "SELECT 'filler' || i, 'text', hex(randomblob(100)) FROM n";
    ASSERT_EQ(sqlite3_exec(db, write, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Copied while the write is open, put in place once it is closed.
    const fs::path image = dir_ / "image";
    fs::create_directories(image);
    // The empty suffix copies the database itself. The pair has to be taken before the ROLLBACK
    // below, which restores the file and ends the journal.
    for (const char* suffix : {"", "-journal"})
      fs::copy_file(file_.string() + suffix, image / (file_.filename().string() + suffix));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    fs::create_directories(into);
    // When `into` is the store's own directory, the rollback has just restored the file there, so
    // it must be overwritten with the half-written image. With another directory, the original
    // keeps its committed state.
    fs::copy(image, into, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    fs::remove_all(image);
  }

  // Declared before file_, whose initialiser uses it; members are initialised in declaration
  // order.
  TempDir dir_;
  fs::path file_ = dir_ / "data" / "progress.db";
  engine::Log log_;
  std::vector<std::string> lines_;
};

// ---- A write cut off by a crash ------------------------------------------------

TEST_F(StoreEdges, TheToolsReadWhatWasCommittedBeforeACrashAndChangeNothing) {
  saveLevelSeven();
  const fs::path crashed = dir_ / "crashed";
  cutOffWrite(crashed);
  const fs::path file = crashed / "progress.db";
  const auto bytes = readFile(file);
  const auto journal = readFile(file.string() + "-journal");
  // Without a journal that has content there would be nothing to recover from, and the checks
  // below would not show what they are meant to.
  ASSERT_TRUE(journal && !journal->empty());

  const auto saved = SqliteStore::readAll(file, log_);

  // Two entries means that none of the 400 filler rows came through; the level reads 7, not the 99
  // of the open write.
  EXPECT_EQ(saved.size(), 2u);
  EXPECT_EQ(std::get<std::int32_t>(saved.at("CurrentLevel")), 7);
  // An ordinary writable open would roll the file back and remove the journal, so equal bytes in
  // both show that the read left recovery undone.
  EXPECT_EQ(readFile(file), bytes);
  EXPECT_EQ(readFile(file.string() + "-journal"), journal);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreEdges, TheGameRollsACutOffWriteBackAndPlaysOnFromTheCommittedProgress) {
  saveLevelSeven();
  cutOffWrite(file_.parent_path());

  auto opened = platform::openStore(file_, log_);

  EXPECT_TRUE(opened.persistent);
  EXPECT_EQ(opened.message, "");
  EXPECT_EQ(opened.store->getInt("CurrentLevel"), 7);
  EXPECT_FALSE(opened.store->hasKey("filler1"));
  // The journal goes once the rollback is complete. If it stayed valid, a later open could apply
  // it again.
  EXPECT_FALSE(fs::exists(file_.string() + "-journal"));
}

TEST_F(StoreEdges, AReadOnlyFileWithACutOffWritePlaysFromTheCommittedProgress) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  saveLevelSeven();
  cutOffWrite(file_.parent_path());
  // Set after the cut-off write is in place, since putting it there overwrites this same file.
  fs::permissions(file_, fs::perms::owner_read);

  auto opened = platform::openStore(file_, log_);

  EXPECT_FALSE(opened.persistent);
  EXPECT_THAT(opened.message, HasSubstr("playing with the saved progress"));
  EXPECT_EQ(opened.store->getInt("CurrentLevel"), 7);
  // The journal is still needed: the read-only file keeps its half-written pages, and the journal
  // holds the content that takes them back.
  EXPECT_TRUE(fs::exists(file_.string() + "-journal"));
}

// ---- Names and things that are not files ---------------------------------------

class Cwd {
public:
  // Changes the working directory for one scope. The old path is saved in the initialiser, before
  // the change, and restored on destruction; as a local in a test it goes before the fixture's
  // temporary directory does.
  explicit Cwd(const fs::path& to) : was_(fs::current_path()) { fs::current_path(to); }
  ~Cwd() { fs::current_path(was_); }

private:
  fs::path was_;
};

TEST_F(StoreEdges, ANameSqliteWouldReadAsAUriOrAsMemoryIsAFileOfThatName) {
  // The names must reach the store as they are. With a directory in front, "file:" and ":memory:"
  // would no longer stand at the start, where SQLite looks for them.
  const Cwd cwd(file_.parent_path());
  for (const std::string name : {"file:progress.db?mode=memory", "file:elsewhere.db", ":memory:"}) {
    SCOPED_TRACE(name);
    // The temporary store closes at the end of this statement, so the 12 read back below comes
    // through a second store; a private in-memory database would have lost it.
    SqliteStore(name).setInt("Gold", 12);
    EXPECT_TRUE(fs::is_regular_file(file_.parent_path() / name));
    EXPECT_EQ(SqliteStore(name).getInt("Gold"), 12);
  }
  // Nothing went anywhere else.
  EXPECT_FALSE(fs::exists(file_.parent_path() / "elsewhere.db"));
  EXPECT_FALSE(fs::exists(file_.parent_path() / "progress.db"));
}

struct NotAFile {
  const char* name;
  std::string suffix; // "": the store itself, "-journal": its journal
  const char* said;
};

void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.name; }

class StoreNotAFile : public StoreEdges, public testing::WithParamInterface<NotAFile> {};

TEST_P(StoreNotAFile, IsRefusedWithoutWaitingAndLeftAlone) {
  // The journal case needs a real store beside the pipe. In the other case the path must stay
  // free, because mkfifo fails on an existing name.
  if (GetParam().suffix == "-journal") saveLevelSeven();
  const fs::path odd = file_.string() + GetParam().suffix;
  // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);

  EXPECT_THAT([&] { SqliteStore::readAll(file_); },
              testing::ThrowsMessage<platform::StoreError>(HasSubstr(GetParam().said)));
  auto opened = platform::openStore(file_, log_);
  EXPECT_THAT(opened.message, HasSubstr(GetParam().said));
  EXPECT_THAT(opened.message, HasSubstr("left untouched"));
  EXPECT_FALSE(opened.persistent);
  EXPECT_TRUE(fs::is_fifo(odd));
  // A pipe is not treated like a damaged database: it stays under its own name and no ".corrupt-"
  // entry appears.
  EXPECT_TRUE(asideCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreNotAFile,
                         testing::Values(NotAFile{"Fifo", "", "it is a named pipe, not a file"},
                                         NotAFile{"FifoJournal", "-journal",
                                                  "progress.db-journal is a named pipe"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreEdges, AReminderFileThatIsAPipeKeepsTheRemindersInMemory) {
  const fs::path file = dir_ / "data" / "reminders.sqlite";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  auto opened = platform::openReminders(file, 1);
  EXPECT_FALSE(opened.persistent);
  EXPECT_THAT(opened.message, HasSubstr("named pipe"));
  EXPECT_TRUE(fs::is_fifo(file));
}

// ---- Values and tables the game never wrote ---------------------------------

struct OddValue {
  const char* name;
  const char* kind;
  // Pasted into the statement unquoted, so a text value brings its own quotes: '12' is stored as
  // text and 12 as a number.
  const char* value; // SQL
  // The type counts as well as the number, since variants holding different alternatives are
  // unequal: a stored 3 of kind "float" must read as 3.0f, not as the integer 3.
  engine::Store::Value reads;
  const char* logged; // empty: nothing
};

void PrintTo(const OddValue& c, std::ostream* out) { *out << c.name; }

class StoreOddValue : public StoreEdges, public testing::WithParamInterface<OddValue> {};

TEST_P(StoreOddValue, ReadsTheNearestWayAndSaysSo) {
  saveLevelSeven();
  sql(file_, std::string("INSERT INTO entries VALUES ('Gold', '") + GetParam().kind + "', " +
                 GetParam().value + ")");

  // Comes before openStore so that the first logged line is the one from this read.
  const auto saved = SqliteStore::readAll(file_, log_);
  auto opened = platform::openStore(file_, log_);

  EXPECT_EQ(saved.at("Gold"), GetParam().reads);
  EXPECT_EQ(opened.store->all().at("Gold"), GetParam().reads);
  const std::string logged = GetParam().logged;
  if (logged.empty()) {
    EXPECT_THAT(lines_, testing::IsEmpty());
  } else {
    // Once by the tools' read, once by the game's.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_THAT(lines_[0], HasSubstr(file_.string()));
    EXPECT_THAT(lines_[0], HasSubstr("\"Gold\" holds " + logged));
  }
}

using Int = std::numeric_limits<std::int32_t>;
// Numbers out of range go to the nearest limit, so 99999999999 reads as 2147483647, while a value
// of the wrong type reads as zero: even the text '12' gives 0, not 12. The binary case passes its
// length, 2, because its first byte is NUL and would end a C string.
INSTANTIATE_TEST_SUITE_P(
    Values, StoreOddValue,
    testing::Values(
        OddValue{"IntInRange", "int", "2147483647", Int::max(), ""},
        OddValue{"IntPast32Bits", "int", "99999999999", Int::max(),
                 "99999999999, past a 32-bit whole number; it reads as 2147483647"},
        OddValue{"IntBelow32Bits", "int", "-99999999999", Int::min(),
                 "-99999999999, past a 32-bit whole number; it reads as -2147483648"},
        OddValue{"TextForInt", "int", "'abc'", 0,
                 "the text \"abc\" where a whole number belongs; it reads as 0"},
        OddValue{"NumberTextForInt", "int", "'12'", 0, "the text \"12\" where a whole number"},
        OddValue{"RealForInt", "int", "3.5", 0, "3.5 where a whole number belongs"},
        OddValue{"NullForInt", "int", "NULL", 0, "nothing (NULL) where a whole number"},
        OddValue{"TextForFloat", "float", "'abc'", 0.0f, "the text \"abc\" where a number"},
        OddValue{"IntForFloat", "float", "3", 3.0f, ""},
        OddValue{"HugeFloat", "float", "1e300", std::numeric_limits<float>::max(),
                 "1e+300, past a single-precision number"},
        OddValue{"IntForText", "text", "12", std::string("12"), "12 where a text belongs"},
        OddValue{"BlobForText", "text", "x'00ff'", std::string("\x00\xff", 2),
                 "2 bytes of binary data where a text belongs"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Foreign {
  const char* name;
  const char* schema;
};

void PrintTo(const Foreign& c, std::ostream* out) { *out << c.name; }

class ForeignDatabase : public StoreEdges, public testing::WithParamInterface<Foreign> {};

TEST_P(ForeignDatabase, IsMovedAsideUntouchedAndNeverWrittenInto) {
  sql(file_, GetParam().schema);
  // Taken before either open, so the comparison with the moved copy covers both the refused read
  // and the move.
  const auto original = readFile(file_);

  EXPECT_THAT([&] { SqliteStore::readAll(file_); },
              testing::ThrowsMessage<platform::StoreError>(HasSubstr("another program")));
  auto opened = platform::openStore(file_, log_);

  EXPECT_THAT(opened.message, HasSubstr("another program"));
  EXPECT_THAT(opened.message, HasSubstr("\"scores\""));
  const auto copies = asideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(readFile(copies[0]), original);
  EXPECT_TRUE(opened.persistent);
  // Holds for the schema with a valid Gold of 12 too: one foreign table beside the store's own
  // sends the whole file aside, and nothing is carried over.
  EXPECT_TRUE(opened.store->all().empty());
}

// Each schema names its foreign object "scores", which the test expects to find quoted in the
// message. The last has a view and no table at all.
INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignDatabase,
    testing::Values(
        Foreign{"AnotherProgramsTable", "CREATE TABLE scores (name TEXT, points INTEGER)"},
        Foreign{"BesideTheStoresTable",
                "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) "
                "WITHOUT ROWID; INSERT INTO entries VALUES ('Gold', 'int', 12); "
                "CREATE TABLE scores (name TEXT)"},
        Foreign{"AView", "CREATE VIEW scores AS SELECT 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreEdges, AReminderFileOfAnotherProgramIsMovedAside) {
  const fs::path file = dir_ / "data" / "reminders.sqlite";
  sql(file, "CREATE TABLE scores (name TEXT)");
  const auto original = readFile(file);

  auto opened = platform::openReminders(file, 1);

  EXPECT_THAT(opened.message, HasSubstr("another program"));
  EXPECT_TRUE(opened.persistent);
  // asideCopies looks for names made from progress.db, so the reminder file's copy is searched for
  // here and compared byte by byte.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with("reminders.sqlite.corrupt-"))
      found = readFile(entry.path()) == original;
  EXPECT_TRUE(found);
}

} // namespace
