// The levels the game has: the last one is the number of level files, the
// files must be 1 to that number, and the stored level to play is read
// against it.
#include "levels/level_range.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include <optional>
#include <string>
#include <vector>

#include "levels/keys.h"
#include "levels/level_file.h"

namespace {

using testing::HasSubstr;

// Every file gets the same text, since these tests depend on the names and the number of files and
// not on what the levels contain.
engine::MemoryResources levelFiles(const std::vector<std::string>& names) {
  engine::MemoryResources resources;
  for (const auto& name : names) resources.put("Levels/" + name, "1\n30\n1\n2\n3\n");
  return resources;
}

TEST(LevelRange, TheLastLevelIsTheNumberOfLevelFiles) {
  EXPECT_EQ(levels::lastLevel(levelFiles({})), 0);
  EXPECT_EQ(levels::lastLevel(levelFiles({"1", "2", "3"})), 3);
  // The shipped folder: as many levels as it holds files, whatever that is.
  const auto shipped = engine::FolderResources::defaultRoot() / "Levels";
  // Counted by a separate walk through the folder, so adding levels needs no change here. Every
  // entry counts, whatever its name.
  const auto files = std::distance(std::filesystem::directory_iterator(shipped),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(levels::lastLevel(engine::FolderResources(engine::FolderResources::defaultRoot())),
            files);
}

struct FilesCase {
  const char* name;
  std::vector<std::string> files;
  // A part of the expected message, not the whole of it.
  const char* problem; // nullptr: none
};

void PrintTo(const FilesCase& c, std::ostream* out) { *out << c.name; }

class LevelFiles : public testing::TestWithParam<FilesCase> {};

// The count of files sets which numbers must exist. With 1, 2 and 4 there are three files, so 3 is
// reported missing; a stray "notes" beside 1 and 2 leads to the same gap.
TEST_P(LevelFiles, AreLevelsOneToTheirNumber) {
  const auto problem = levels::levelFilesProblem(levelFiles(GetParam().files));
  if (!GetParam().problem) {
    EXPECT_EQ(problem, std::nullopt);
  } else {
    // Fatal, because the next line reads the text out of the optional.
    ASSERT_TRUE(problem);
    EXPECT_THAT(*problem, HasSubstr(GetParam().problem));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, LevelFiles,
    testing::Values(FilesCase{"Complete", {"1", "2", "3"}, nullptr},
                    FilesCase{"None", {}, "no level files"},
                    FilesCase{"Gap", {"1", "2", "4"}, "Levels/3 is missing"},
                    FilesCase{"NoFirst", {"2", "3"}, "Levels/1 is missing"},
                    FilesCase{"StrayFile",
                              {"1", "2", "notes"},
                              "Levels/3 is missing: the 3 files in Levels/ must be the levels"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
  std::optional<int> stored; // nothing: absent
  int plays;
  // A stored 0 is treated like an absent key and plays level 1 silently, whereas -3 also plays
  // level 1 but is reported.
  bool logged;
};

TEST(LevelRange, TheStoredLevelIsReadAsTheNearestLevelThereIs) {
  const StoredCase cases[] = {
      {std::nullopt, 1, false}, {0, 1, false},         {1, 1, false},  {17, 17, false},
      {30, 30, false},          {31, 30, true},        {99, 30, true}, {-3, 1, true},
      {INT32_MIN, 1, true},     {INT32_MAX, 30, true},
  };
  for (const StoredCase& c : cases) {
    // A new store and log for each row, so neither an earlier stored level nor an earlier line can
    // leak into the next.
    engine::MemoryStore store;
    if (c.stored) keys::CurrentLevel.set(store, *c.stored);
    std::vector<std::string> lines;
    engine::Log log;
    log.setSink([&](std::string_view line) { lines.emplace_back(line); });
    // -999 stands for an absent key in failure output; no row stores it.
    SCOPED_TRACE(c.stored.value_or(-999));
    EXPECT_EQ(levels::currentLevel(store, 30, log), c.plays);
    if (c.logged) {
      ASSERT_EQ(lines.size(), 1u);
      // The line quotes the stored number as it was, beside the level chosen: 99 is reported as
      // 99, playing level 30.
      EXPECT_EQ(lines[0], "CurrentLevel " + std::to_string(*c.stored) +
                              " is not a level (1 to 30); playing level " +
                              std::to_string(c.plays));
    } else {
      EXPECT_THAT(lines, testing::IsEmpty());
    }
    // Reading must not write the corrected level back. The default of -1 is not stored by any row,
    // so an absent key is also seen to stay absent.
    EXPECT_EQ(store.getInt("CurrentLevel", -1), c.stored.value_or(-1)); // left as it is
  }
}

} // namespace
