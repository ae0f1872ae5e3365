/*
 * Checks the progress store in two halves: first the contract shared by the memory and SQLite
 * stores, run once for each backend, then how the SQLite file is opened, saved and set aside when
 * damaged, locked or unwritable. Contract tests write through store() and check through
 * reopened(), which for SQLite closes the store and loads the file again. File tests go through
 * openStore and look at whether the store persists, the message it returns and the lines logged,
 * with readAll as a second view of the file. Every fixture owns a fresh temporary folder, so tests
 * share no state.
 */
#include "engine/store.h"
#include "platform/store/open_store.h"
#include "platform/store/sqlite_store.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Store;
using testing::HasSubstr;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A float's bits (std::bit_cast is missing from the web build's library).
std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  // Copying the bytes is well defined in C++, while reading the float through an integer pointer
  // would break the aliasing rules.
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// ---- The contract every store keeps -----------------------------------------

struct MemoryBackend {
  // The folder goes unused; the parameter is there so that the fixture can open either backend
  // with the same call.
  static std::unique_ptr<Store> open(const TempDir&) {
    return std::make_unique<engine::MemoryStore>();
  }
  static constexpr bool kOnDisk = false;
};

// The path depends only on the folder, so a second open with the same TempDir finds the file the
// first one wrote.
struct SqliteBackend {
  static std::unique_ptr<Store> open(const TempDir& dir) {
    return std::make_unique<platform::SqliteStore>(dir / "progress.db");
  }
  static constexpr bool kOnDisk = true;
};

// Runs each contract test against the store that Backend::open makes. Tests reach the members
// through this->, because the base class depends on a template parameter.
template <class Backend> class StoreContract : public testing::Test {
protected:
  // What was written must also come back from a store opened afresh on the
  // same file; for the memory store this is the same store.
  Store& reopened() {
    if (Backend::kOnDisk) {
      // The old store must be gone before the next one opens. Assigning alone would open the
      // second store while the first still held the file. For SQLite this also leaves references
      // from earlier store() calls dangling, so callers go on with the one returned here.
      store_.reset();
      store_ = Backend::open(dir_);
    }
    return *store_;
  }
  Store& store() { return *store_; }

private:
  // Declared before store_, whose initializer uses it. Destruction runs the other way round, so
  // the store closes before its folder is removed.
  TempDir dir_;
  std::unique_ptr<Store> store_ = Backend::open(dir_);
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
class BackendNames {
public:
  // Supplies the suffix of the suite's name in test output. Any type other than MemoryBackend is
  // called "Sqlite", so a third backend needs a branch of its own.
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(StoreContract, Backends, BackendNames);

// Floats compare by their bits, so that -0.0 and NaN count as kept.
bool sameValue(const Store::Value& a, const Store::Value& b) {
  // Comes first because std::get<float>(b) below throws when b holds another type. It also makes
  // int 0 and float 0.0 count as different.
  if (a.index() != b.index()) return false;
  if (const auto* fa = std::get_if<float>(&a)) {
    // With == a NaN would differ from itself, and 0.0 would equal -0.0 although the sign bit was
    // lost.
    return bitsOf(*fa) == bitsOf(std::get<float>(b));
  }
  return a == b;
}

TYPED_TEST(StoreContract, AbsentKeysReadAsZeroOrTheGivenDefault) {
  // Reads only, and runs before and after reopening, so a lookup that left an entry behind would
  // show up in the second pass.
  const auto expectEmpty = [](const Store& store) {
    EXPECT_EQ(store.getInt("CurrentLevel"), 0);
    EXPECT_EQ(store.getInt("CurrentLevel", 1), 1);
    EXPECT_EQ(store.getFloat("Camera"), 0.0f);
    EXPECT_EQ(store.getString("bonusday"), "");
    EXPECT_FALSE(store.hasKey("CurrentLevel"));
    EXPECT_TRUE(store.all().empty());
  };
  expectEmpty(this->store());
  expectEmpty(this->reopened());
  // A stored zero is a value: the default is only for absent keys.
  this->store().setInt("CurrentLevel", 0);
  // The default of 1 tells the two cases apart: a lost entry would read as 1, the stored one reads
  // as 0.
  EXPECT_EQ(this->reopened().getInt("CurrentLevel", 1), 0);
  EXPECT_TRUE(this->store().hasKey("CurrentLevel"));
}

TYPED_TEST(StoreContract, ValuesComeBackExactlyWithTheirType) {
  using Limits = std::numeric_limits<float>;
  // Edge values of each type. The text with a nul passes its length, 6 + 1 + 5 = 12, because a
  // string built from the bare literal would stop after "before".
  const std::vector<std::pair<std::string, Store::Value>> cases = {
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"int minus one", -1},
      {"float half", 0.5f},
      {"float negative zero", -0.0f},
      {"float max", Limits::max()},
      {"float smallest", Limits::denorm_min()},
      {"float infinity", Limits::infinity()},
      {"float minus infinity", -Limits::infinity()},
      {"float nan", Limits::quiet_NaN()},
      {"text empty", std::string()},
      {"text date", std::string("12/31/2024 11:59:59 PM")},
      {"text unicode", std::string("Niveau 12 \xc3\xa9t\xc3\xa9 \xe2\x9c\x93")},
      {"text with nul", std::string("before\0after", 12)},
      {"text long", std::string(200'000, 'x')},
  };
  for (const auto& [key, value] : cases) {
    // Picks the setter from the type the variant holds. The key is captured under a new name
    // because not every compiler lets a lambda capture a structured binding directly.
    std::visit(
        [&, &key = key](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The branches have to be if constexpr: the lambda is compiled once for each type, and
          // setInt with a std::string would not compile.
          if constexpr (std::is_same_v<T, std::int32_t>) this->store().setInt(key, v);
          if constexpr (std::is_same_v<T, float>) this->store().setFloat(key, v);
          if constexpr (std::is_same_v<T, std::string>) this->store().setString(key, v);
        },
        value);
  }
  Store& store = this->reopened();
  const auto all = store.all();
  // The case keys are all different, so equal sizes together with the hasKey check in the loop
  // prove that nothing was lost, merged or added.
  ASSERT_EQ(all.size(), cases.size());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(store.hasKey(key));
    EXPECT_TRUE(sameValue(all.at(key), value));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      // No int case is 7, so an entry that was treated as absent could not pass by chance.
      EXPECT_EQ(store.getInt(key, 7), *i);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
      EXPECT_EQ(store.getString(key), *s);
    }
    if (const auto* f = std::get_if<float>(&value)) {
      // Compared as bits here too, since EXPECT_EQ on the floats would fail for the NaN case even
      // when it was kept exactly.
      EXPECT_EQ(bitsOf(store.getFloat(key)), bitsOf(*f));
    }
  }
}

TYPED_TEST(StoreContract, ReadingWithAnotherTypeGivesThatTypesZero) {
  this->store().setInt("Gold", 12);
  this->store().setFloat("Camera", 3.5f);
  this->store().setString("bonusday", "1/2/2025 10:00:00 AM");
  Store& store = this->reopened();
  EXPECT_EQ(store.getFloat("Gold"), 0.0f);
  EXPECT_EQ(store.getString("Gold"), "");
  // Present under another type: the type's zero, not the absent default.
  EXPECT_EQ(store.getInt("Camera", 5), 0);
  // The text starts with a digit, yet it is not parsed: the answer is 0, neither 1 nor the default
  // 5.
  EXPECT_EQ(store.getInt("bonusday", 5), 0);
  EXPECT_EQ(store.getFloat("bonusday"), 0.0f);
  EXPECT_EQ(store.getString("Camera"), "");
}

TYPED_TEST(StoreContract, AWriteReplacesTheValueAndItsType) {
  this->store().setInt("Fireball", 1);
  this->store().setInt("Fireball", 0);
  // Reading 0 shows that the second write won: the first would give 1, and a missing entry would
  // give 9.
  EXPECT_EQ(this->reopened().getInt("Fireball", 9), 0);
  this->store().setString("Fireball", "on");
  Store& store = this->reopened();
  // The key now holds text, so an int read gives the int zero. A 9 would mean the key had been
  // taken for absent.
  EXPECT_EQ(store.getInt("Fireball", 9), 0);
  EXPECT_EQ(store.getString("Fireball"), "on");
  // A write under another type must replace the old entry, not add a second one beside it.
  ASSERT_EQ(store.all().size(), 1u);
  EXPECT_TRUE(sameValue(store.all().at("Fireball"), std::string("on")));
}

TYPED_TEST(StoreContract, KeysAreCaseSensitiveAndExact) {
  // Includes a key with a trailing space, the empty key, and two non-ASCII keys that differ in a
  // single byte, so trimming or case folding would make some of them collide.
  const std::vector<std::string> keys = {
      "Gold", "gold", "GOLD", "Gold ", "", "\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Values start at 1 because 0 is also what an absent key reads as. If two keys collided, the
    // earlier one would return the later one's number.
    this->store().setInt(keys[i], static_cast<std::int32_t>(i + 1));
  }
  Store& store = this->reopened();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.getInt(keys[i]), static_cast<std::int32_t>(i + 1)) << '"' << keys[i] << '"';
  }
  EXPECT_FALSE(store.hasKey("gOLD"));
}

TYPED_TEST(StoreContract, AllListsEveryKeyInByteOrder) {
  for (const char* key : {"b", "a", "10", "2", "B", "TargetLevel12"}) this->store().setInt(key, 1);
  std::vector<std::string> listed;
  for (const auto& entry : this->reopened().all()) listed.push_back(entry.first);
  // Bytes put digits before capitals and capitals before small letters. "10" precedes "2" because
  // '1' is less than '2'; the keys are not compared as numbers.
  EXPECT_THAT(listed, testing::ElementsAre("10", "2", "B", "TargetLevel12", "a", "b"));
}

// ---- Batches: the writes of one event ---------------------------------------

TYPED_TEST(StoreContract, ABatchIsReadAtOnceAndSavedWhenItEnds) {
  Store& store = this->store();
  store.setInt("CurrentLevel", 7);
  {
    // The batch lasts as long as this object, so it needs a name: an unnamed result would be
    // destroyed at the end of the statement and the writes below would fall outside it.
    const auto batch = store.batch();
    store.setInt("CurrentLevel", 8);
    store.setInt("LastLevel", 8);
    store.setString("bonusday", "soon");
    EXPECT_TRUE(store.inBatch());
    EXPECT_EQ(store.getInt("CurrentLevel"), 8);
    EXPECT_EQ(store.getInt("LastLevel", 5), 8);
    // CurrentLevel, LastLevel and bonusday: the listing already includes keys first written inside
    // the open batch.
    EXPECT_EQ(store.all().size(), 3u);
  }
  EXPECT_FALSE(store.inBatch());
  Store& again = this->reopened();
  EXPECT_EQ(again.getInt("CurrentLevel"), 8);
  EXPECT_EQ(again.getInt("LastLevel"), 8);
  EXPECT_EQ(again.getString("bonusday"), "soon");
}

TYPED_TEST(StoreContract, ABatchLeftByAnExceptionTakesItsWritesBack) {
  Store& store = this->store();
  store.setInt("Gold", 12);
  store.setInt("Fireball", 0);
  try {
    // Declared inside the try block so that unwinding destroys it before the handler ends, which
    // is when its writes are taken back.
    const auto batch = store.batch();
    store.setInt("Gold", 2);
    store.setInt("Gold", 1); // written twice: the value from before the batch comes back
    store.setInt("Fireball", 1);
    store.setFloat("Camera", 2.5f); // absent before: absent again
    throw std::runtime_error("the purchase failed halfway");
  } catch (const std::runtime_error&) {
  }
  const auto expectBefore = [](const Store& s) {
    EXPECT_EQ(s.getInt("Gold"), 12);
    EXPECT_EQ(s.getInt("Fireball", 9), 0);
    EXPECT_FALSE(s.hasKey("Camera"));
    EXPECT_EQ(s.all().size(), 2u);
  };
  // The open store is checked first, because reopening destroys it for SQLite and leaves this
  // reference unusable.
  expectBefore(store);
  expectBefore(this->reopened());
}

TYPED_TEST(StoreContract, AnInnerBatchJoinsTheOuterAndCanFailAlone) {
  Store& store = this->store();
  {
    const auto outer = store.batch();
    store.setInt("1", 4);
    {
      // Ends normally inside the outer batch; its write to "2" must survive the failure of the
      // next inner batch.
      const auto inner = store.batch();
      store.setInt("2", 1);
    }
    try {
      const auto failing = store.batch();
      // Overwrites a value that the outer batch itself wrote. Taking it back must give 4, the
      // value when this inner batch began, rather than removing the key as it was before the outer
      // one.
      store.setInt("1", 0);
      store.setInt("3", 1);
      throw std::runtime_error("inner event failed");
    } catch (const std::runtime_error&) {
    }
    // The failed inner batch must close only its own level and leave the outer one open.
    EXPECT_TRUE(store.inBatch());
    EXPECT_EQ(store.getInt("1"), 4);
    EXPECT_FALSE(store.hasKey("3"));
  }
  Store& again = this->reopened();
  EXPECT_EQ(again.getInt("1"), 4);
  EXPECT_EQ(again.getInt("2"), 1);
  EXPECT_FALSE(again.hasKey("3"));
}

// ---- The SQLite file and what can go wrong with it --------------------------

class StoreFile : public testing::Test {
protected:
  StoreFile() {
    // The view is copied into a string, so the kept lines do not depend on the logger's buffer.
    log_.setSink([this](std::string_view line) { lines_.emplace_back(line); });
  }

  platform::OpenedStore open() { return platform::openStore(file_, log_); }

  // Files next to the store whose names start with its own, such as the
  // copies of damaged stores moved aside.
  std::vector<fs::path> asideCopies() const {
    std::vector<fs::path> found;
    // The iterator throws if the folder is missing, so call this only once the data folder exists.
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      if (entry.path().filename().string().starts_with("progress.db.corrupt-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // A real store holding enough entries to span several pages.
  std::string validStoreBytes() {
    // Placed beside the data folder, not in it, so this helper file stays apart from the store
    // under test.
    const fs::path other = dir_ / "other.db";
    // The store is a temporary, closed at the end of this statement, before sql() opens the same
    // file with its own connection.
    platform::SqliteStore{other}.setInt("Gold", 12);
    // Counts i from 1 and stops adding at 800, giving TargetLevel1 to TargetLevel800. With Gold
    // that makes 801 entries.
    sql(other, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800) "
               "INSERT INTO entries SELECT 'TargetLevel' || i, 'int', 30 FROM n");
    return *readFile(other);
  }

  static void sql(const fs::path& file, const char* statements) {
    sqlite3* db = nullptr;
    // ASSERT needs a function returning void, and on failure it leaves only this helper; the
    // calling test runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  static void expectOneLine(const std::string& message) {
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }

  // The fallback store still serves the run, but nothing of it is saved.
  static void expectUsableInMemory(platform::OpenedStore& opened) {
    EXPECT_FALSE(opened.persistent);
    ASSERT_NE(opened.store, nullptr);
    opened.store->setInt("Gold", 3);
    EXPECT_EQ(opened.store->getInt("Gold"), 3);
  }

  // Root passes the file permission checks, so tests that take permissions away cannot show their
  // effect under it.
  static bool runningAsRoot() { return ::geteuid() == 0; }

  // Must come before file_, which is built from it, and is destroyed after it.
  TempDir dir_;
  // The "data" folder does not exist at first; a test either creates it or leaves that to open().
  fs::path file_ = dir_ / "data" / "progress.db";
  engine::Log log_;
  std::vector<std::string> lines_;
};

TEST_F(StoreFile, OpensAFreshStoreInANewFolderAndKeepsItsWrites) {
  {
    auto opened = open();
    EXPECT_TRUE(opened.persistent);
    EXPECT_EQ(opened.message, "");
    opened.store->setInt("Gold", 12);
    opened.store->setFloat("Camera", -4.25f);
    // Committed before the call returned: another reader sees it at once.
    EXPECT_EQ(platform::SqliteStore::readAll(file_).size(), 2u);
  }
  auto again = open();
  EXPECT_EQ(again.message, "");
  EXPECT_EQ(again.store->getInt("Gold"), 12);
  EXPECT_EQ(again.store->getFloat("Camera"), -4.25f);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreFile, AnEmptyFileIsAFreshStore) {
  // Also creates the data folder. SQLite takes a file of zero bytes for an empty database, so this
  // must not count as damage.
  writeFile(file_, "");
  auto opened = open();
  EXPECT_TRUE(opened.persistent);
  EXPECT_EQ(opened.message, "");
  EXPECT_TRUE(asideCopies().empty());
}

// One way to spoil a store: a label for the test name and a function from valid bytes to damaged
// ones. As a plain function pointer it accepts only lambdas without captures.
struct Damage {
  const char* name;
  std::string (*make)(const std::string& valid);
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreFile : public StoreFile, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  const std::string damaged = GetParam().make(validStoreBytes());
  writeFile(file_, damaged);

  auto opened = open();

  expectOneLine(opened.message);
  EXPECT_THAT(opened.message, HasSubstr(file_.string()));
  EXPECT_THAT(opened.message, HasSubstr("damaged"));
  const auto copies = asideCopies();
  // An ASSERT, because copies[0] is read below and must exist.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_THAT(opened.message, HasSubstr(copies[0].string()));
  EXPECT_EQ(readFile(copies[0]), damaged);
  // The fresh store is a real one on disk.
  EXPECT_TRUE(opened.persistent);
  EXPECT_TRUE(opened.store->all().empty());
  opened.store->setInt("Gold", 5);
  // Closes the store first, so the next open has to read the value from the file.
  opened.store.reset();
  EXPECT_EQ(open().store->getInt("Gold"), 5);
}

// The cases fail at different depths: text with no database header, a file cut in half, the first
// 100 bytes alone, and a full-length file with a blank stretch inside.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreFile,
    testing::Values(
        Damage{"NotADatabase", [](const std::string&) { return std::string("Gold=12\n"); }},
        Damage{"TruncatedPages",
               [](const std::string& valid) { return valid.substr(0, valid.size() / 2); }},
        Damage{"HeaderOnly", [](const std::string& valid) { return valid.substr(0, 100); }},
        Damage{"ZeroedPage",
               [](const std::string& valid) {
                 std::string bytes = valid;
                 // Clears bytes 4096 to 8191 and leaves the start and the length as they were, so
                 // only a look past the header can find the damage. The input must hold at least
                 // 8192 bytes; the 801 entries see to that.
                 std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');
                 return bytes;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFile, DamageTwiceKeepsBothCopies) {
  writeFile(file_, "first damaged store");
  // The returned store is dropped at once, so the fresh file is closed before the next line
  // overwrites it.
  open();
  writeFile(file_, "second damaged store");
  open();
  std::vector<std::string> kept;
  for (const auto& copy : asideCopies()) kept.push_back(*readFile(copy));
  // Directory iteration has no fixed order, so the copies are compared as a set. A second copy
  // using the first one's name would leave a single element.
  EXPECT_THAT(kept, testing::UnorderedElementsAre("first damaged store", "second damaged store"));
}

TEST_F(StoreFile, ADatabaseThatIsNotAStoreIsMovedAsideUntouched) {
  // sqlite3_open creates a missing file but not a missing folder.
  fs::create_directories(file_.parent_path());
  // A sound database whose table has the expected name but other columns, so finding a table
  // called entries is not enough to accept it.
  sql(file_,
      "CREATE TABLE entries (name TEXT, score INTEGER); INSERT INTO entries VALUES ('a', 1)");
  const auto original = readFile(file_);

  auto opened = open();

  EXPECT_THAT(opened.message, HasSubstr("not laid out as a progress store"));
  const auto copies = asideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(readFile(copies[0]), original);
  EXPECT_TRUE(opened.persistent);
}

TEST_F(StoreFile, ABatchReachesTheFileOnlyWhenTheOutermostEnds) {
  auto opened = open();
  Store& store = *opened.store;
  store.setInt("CurrentLevel", 7);
  // Reads the file itself, since store.getInt would already show the batch's values. A missing key
  // or another type throws and fails the test.
  const auto onDisk = [this](std::string_view key) {
    return std::get<std::int32_t>(platform::SqliteStore::readAll(file_).at(std::string(key)));
  };
  {
    const auto win = store.batch();
    store.setInt("CurrentLevel", 8);
    {
      const auto reminder = store.batch();
      store.setInt("notify_level_id", 3);
    }
    // The inner batch has ended by now, yet neither its write nor the outer one's may be in the
    // file.
    EXPECT_EQ(onDisk("CurrentLevel"), 7);
    EXPECT_FALSE(platform::SqliteStore::readAll(file_).contains("notify_level_id"));
  }
  EXPECT_EQ(onDisk("CurrentLevel"), 8);
  EXPECT_EQ(onDisk("notify_level_id"), 3);
}

TEST_F(StoreFile, ABatchThatCannotBeSavedLeavesNoneOfItsWritesInTheFile) {
  auto opened = open();
  Store& store = *opened.store;
  store.setInt("CurrentLevel", 7);
  // Both keys are saved as 7 before the trigger exists, so the file holds a known state to fall
  // back to.
  store.setInt("LastLevel", 7);
  // The file refuses the second write of the batch.
  sql(file_, "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'LastLevel' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  {
    const auto win = store.batch();
    store.setInt("CurrentLevel", 8);
    store.setInt("LastLevel", 8);
    store.setInt("8", 1);
  }
  // The run goes on with the values; the file keeps the state from before.
  EXPECT_EQ(store.getInt("LastLevel"), 8);
  // Removes the refusal so that the last write of the test can be saved.
  sql(file_, "DROP TRIGGER refuse");
  const auto saved = platform::SqliteStore::readAll(file_);
  // This write comes before the refused one in the batch, so 7 instead of 8 shows that the batch
  // is saved as a whole or not at all.
  EXPECT_EQ(std::get<std::int32_t>(saved.at("CurrentLevel")), 7);
  EXPECT_EQ(std::get<std::int32_t>(saved.at("LastLevel")), 7);
  EXPECT_FALSE(saved.contains("8"));
  ASSERT_EQ(lines_.size(), 1u);
  // One line names the whole batch, in the order written: sorted by bytes, "8" would come first.
  EXPECT_THAT(lines_[0], HasSubstr("could not save \"CurrentLevel\", \"LastLevel\", \"8\""));
  EXPECT_THAT(lines_[0], HasSubstr("refused"));
  // Writes made afterwards are saved again.
  store.setInt("Gold", 5);
  EXPECT_TRUE(platform::SqliteStore::readAll(file_).contains("Gold"));
}

TEST_F(StoreFile, AStoreCommandWaitsForNoGameOnTheFolder) {
  using platform::FolderLock;
  auto game = open();
  auto otherCopy = open(); // copies of the game share the folder
  EXPECT_TRUE(otherCopy.persistent);
  try {
    // Opening alone must fail while others hold the folder, and the constructor reports that by
    // throwing, so the next line is reached only if the lock let it in.
    platform::SqliteStore command(file_, {}, FolderLock::Mode::Alone);
    ADD_FAILURE() << "a store command opened the store under a running game";
  } catch (const platform::StoreError& e) {
    EXPECT_EQ(e.fault(), platform::StoreFault::InUse);
    EXPECT_THAT(e.what(), HasSubstr("the game is running on this data folder"));
  }
  // Both games have to let go; either one still open would keep the command out.
  game.store.reset();
  otherCopy.store.reset();
  {
    platform::SqliteStore command(file_, {}, FolderLock::Mode::Alone);
    command.setInt("Gold", 40);
    // While the command has the folder, a game starting waits, then plays
    // without saving rather than writing under it.
    auto starting = open();
    // Opening still hands back a store here, but one that does not persist, so it cannot disturb
    // the command's write of 40.
    EXPECT_FALSE(starting.persistent);
    EXPECT_THAT(starting.message, HasSubstr("a store command is changing the progress"));
  }
  EXPECT_EQ(open().store->getInt("Gold"), 40);
}

TEST_F(StoreFile, AnEntryOfUnknownTypeIsSkippedAndReported) {
  {
    auto opened = open();
    opened.store->setInt("Gold", 12);
  }
  // Goes in while no store is open, so the entry is first met when the file is loaded.
  sql(file_, "INSERT INTO entries VALUES ('Paddle', 'bool', 1)");

  auto opened = open();

  // A single skipped entry is reported through the log alone; the message stays empty because the
  // store as a whole is usable.
  EXPECT_EQ(opened.message, "");
  EXPECT_EQ(opened.store->getInt("Gold"), 12);
  EXPECT_FALSE(opened.store->hasKey("Paddle"));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr(file_.string()));
  EXPECT_THAT(lines_[0], HasSubstr("\"Paddle\""));
}

TEST_F(StoreFile, AFolderInPlaceOfTheFileIsLeftAloneAndTheRunGoesOnInMemory) {
  // Creating a file beneath this path turns progress.db itself into a folder.
  writeFile(file_ / "keep.txt", "mine");

  auto opened = open();

  expectOneLine(opened.message);
  EXPECT_THAT(opened.message, HasSubstr(file_.string()));
  EXPECT_THAT(opened.message, HasSubstr("folder"));
  EXPECT_EQ(readFile(file_ / "keep.txt"), "mine");
  EXPECT_TRUE(asideCopies().empty());
  expectUsableInMemory(opened);
}

TEST_F(StoreFile, ADataFolderThatCannotBeMadeFallsBackToMemory) {
  // A regular file takes the name of the data folder, so creating the folder has to fail.
  writeFile(dir_ / "data", "a file where the folder should be");

  auto opened = open();

  expectOneLine(opened.message);
  // The message must name the path that is in the way, not only the store file inside it.
  EXPECT_THAT(opened.message, HasSubstr((dir_ / "data").string()));
  expectUsableInMemory(opened);
  EXPECT_EQ(readFile(dir_ / "data"), "a file where the folder should be");
}

TEST_F(StoreFile, AnUnreadableFileIsLeftAsItIs) {
  open().store->setInt("Gold", 12);
  const auto original = readFile(file_);
  fs::permissions(file_, fs::perms::none);
  // Trying the read shows directly whether removing the permission had any effect for this user.
  if (readFile(file_)) GTEST_SKIP() << "this user reads files without read permission (root)";

  auto opened = open();

  expectOneLine(opened.message);
  EXPECT_THAT(opened.message, HasSubstr(file_.string()));
  expectUsableInMemory(opened);
  // Permission has to come back before the bytes can be compared with the original.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(file_), original);
  EXPECT_TRUE(asideCopies().empty());
}

TEST_F(StoreFile, AReadOnlyFilePlaysWithTheSavedProgressWithoutChangingIt) {
  // A trial read would not help here, because the file stays readable for every user; what matters
  // is whether writing is refused.
  if (runningAsRoot()) GTEST_SKIP() << "root writes read-only files";
  open().store->setInt("Gold", 12);
  fs::permissions(file_, fs::perms::owner_read);
  const auto original = readFile(file_);

  auto opened = open();

  expectOneLine(opened.message);
  EXPECT_THAT(opened.message, HasSubstr(file_.string()));
  // Must come before expectUsableInMemory, which overwrites Gold with 3. The 12 shows that the
  // saved values were loaded into the store that cannot save.
  EXPECT_EQ(opened.store->getInt("Gold"), 12);
  expectUsableInMemory(opened);
  EXPECT_EQ(readFile(file_), original);
}

TEST_F(StoreFile, ReadingAMissingFileCreatesNothing) {
  EXPECT_TRUE(platform::SqliteStore::readAll(file_).empty());
  // SQLite's default open mode creates a missing file, so reading one must not leave an empty
  // store behind.
  EXPECT_FALSE(fs::exists(file_));
}

} // namespace
