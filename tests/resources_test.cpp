/*
 * Checks how texts are looked up and counted by path, in a folder on disk and in memory, and how
 * the folder to read is chosen. One typed suite puts the same expectations to both backends, each
 * filled through put() and read through the const engine::Resources interface. A folder-only
 * fixture covers the root's neighbours, hidden files and a root that was never made. The last
 * fixture lays out install, build and XDG folders under a temporary one and asks findDataRoot
 * which of them wins.
 */
#include "engine/resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

// ---- The contract both kinds of resources keep ------------------------------

class FolderBackend {
public:
  void put(const std::string& path, const std::string& text) { writeFile(root_ / path, text); }
  const engine::Resources& resources() const { return resources_; }

private:
  // The order of these members matters: each initializer reads the member above it, and
  // destruction runs backwards, so the folder goes last.
  TempDir dir_;
  fs::path root_ = dir_ / "root";
  engine::FolderResources resources_{root_};
};

class MemoryBackend {
public:
  void put(const std::string& path, const std::string& text) { resources_.put(path, text); }
  const engine::Resources& resources() const { return resources_; }

private:
  engine::MemoryResources resources_;
};

template <class Backend> class ResourcesContract : public testing::Test {
protected:
  // Levels gets three direct files and one a folder deeper, so a count that walked subfolders
  // would give 4, not 3. Levels/10 is empty on purpose, to tell an empty resource from an absent
  // one.
  ResourcesContract() {
    backend_.put("Levels/1", kLevel1);
    backend_.put("Levels/2", "2\n25\n");
    backend_.put("Levels/10", "");
    backend_.put("Levels/old/3", "3\n");
    backend_.put("Other/1", "x");
  }
  const engine::Resources& resources() const { return backend_.resources(); }

  // Windows line ends, UTF-8 and no final line end must all come back as written.
  static inline const std::string kLevel1 = "1\r\n30\r\n1000\r\nNiveau \xc3\xa9t\xc3\xa9\r\n00 01";

private:
  Backend backend_;
};

using Backends = testing::Types<FolderBackend, MemoryBackend>;
class BackendNames {
public:
  // GoogleTest puts this name into the test names in place of the type's index.
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, FolderBackend> ? "Folder" : "Memory";
  }
};
TYPED_TEST_SUITE(ResourcesContract, Backends, BackendNames);

TYPED_TEST(ResourcesContract, TextComesBackByteForByte) {
  EXPECT_EQ(this->resources().text("Levels/1"), this->kLevel1);
  // An empty resource still holds a value; std::nullopt would not compare equal to "".
  EXPECT_EQ(this->resources().text("Levels/10"), "");
  EXPECT_EQ(this->resources().text("Levels/old/3"), "3\n");
}

TYPED_TEST(ResourcesContract, WhatIsNotAResourceGivesNothing) {
  // Near misses of real paths: another number, another case, a padded number (names are text, so
  // 01 is not 1), folders, a trailing slash and the empty path.
  for (const char* path :
       {"Levels/3", "levels/1", "Levels/01", "Levels", "Levels/1/", "", "Other"}) {
    EXPECT_EQ(this->resources().text(path), std::nullopt) << '"' << path << '"';
  }
}

TYPED_TEST(ResourcesContract, PathsLeavingTheRootAreRefused) {
  // On disk, "Levels/../Levels/1" and "../root/Levels/1" lead to a file that exists, so the
  // refusal has to come from the path's form and not from a failed open.
  for (const char* path :
       {"/Levels/1", "Levels/../Levels/1", "../root/Levels/1", "..", "Levels/.."}) {
    EXPECT_EQ(this->resources().text(path), std::nullopt) << path;
    EXPECT_EQ(this->resources().count(path), 0) << path;
  }
}

TYPED_TEST(ResourcesContract, CountsTheFilesDirectlyInAFolder) {
  // "Lev" catches a count made by bare string prefix, which would match everything under Levels. A
  // trailing slash changes nothing, and a file counts as 0.
  const std::pair<const char*, int> cases[] = {
      {"Levels", 3}, {"Levels/", 3}, {"Levels/old", 1}, {"Other", 1},
      {"Lev", 0},    {"Missing", 0}, {"Levels/1", 0},
  };
  for (const auto& [folder, expected] : cases) {
    EXPECT_EQ(this->resources().count(folder), expected) << folder;
  }
}

// ---- Files on disk ----------------------------------------------------------

class FolderResourcesTest : public testing::Test {
protected:
  TempDir dir_;
  fs::path root_ = dir_ / "root";
  engine::FolderResources resources_{root_};
};

TEST_F(FolderResourcesTest, FilesBesideTheRootCannotBeReached) {
  writeFile(dir_ / "secret.txt", "not a resource");
  writeFile(root_ / "Levels" / "1", "1\n");
  EXPECT_EQ(resources_.text("../secret.txt"), std::nullopt);
  // Joining an absolute path to the root with fs::path's operator/ would drop the root and name
  // this existing file, so absolute paths need their own refusal.
  EXPECT_EQ(resources_.text((dir_ / "secret.txt").string()), std::nullopt);
  EXPECT_EQ(resources_.count(".."), 0);
  EXPECT_EQ(resources_.count(dir_.path().string()), 0);
}

TEST_F(FolderResourcesTest, HiddenFilesAndFoldersAreNotCounted) {
  writeFile(root_ / "Levels" / "1", "1\n");
  writeFile(root_ / "Levels" / ".gitkeep", "");
  writeFile(root_ / "Levels" / ".1.swp", "editor");
  writeFile(root_ / "Levels" / "drafts" / "2", "2\n");
  // Of the four files one counts: two names start with a dot, and drafts/2 lies a level down.
  EXPECT_EQ(resources_.count("Levels"), 1);
}

TEST_F(FolderResourcesTest, AMissingRootHasNoResources) {
  EXPECT_EQ(resources_.text("Levels/1"), std::nullopt);
  EXPECT_EQ(resources_.count("Levels"), 0);
  EXPECT_EQ(resources_.count(""), 0);
}

TEST(FolderResourcesRoot, TheEnvironmentChoosesTheRootElseTheSourceTree) {
  // The test program runs where it was built, so without the variable the
  // source tree serves.
  const std::pair<std::optional<std::string>, fs::path> cases[] = {
      {"/opt/levels-under-test", "/opt/levels-under-test"},
      {"", BRICKBREAKER_SOURCE_DIR},
      {std::nullopt, BRICKBREAKER_SOURCE_DIR},
  };
  // An empty variable gives the same root as an unset one.
  for (const auto& [variable, expected] : cases) {
    ScopedEnv env("BRICKBREAKER_DATA", variable);
    EXPECT_EQ(engine::FolderResources::defaultRoot(), expected) << variable.value_or("(unset)");
  }
}

// A machine with the game installed under a prefix, a build of it, and two
// XDG data folders; `withData` names the folders that hold a Levels/ folder.
class DataRootSearch : public testing::Test {
protected:
  // An empty Levels folder is enough to mark a root as holding data.
  void withData(std::initializer_list<fs::path> roots) {
    for (const auto& root : roots) fs::create_directories(root / "Levels");
  }
  // The program sits in prefix/games and fromProgram keeps its default, which has to lead to
  // installedData.
  engine::DataSearch installed(std::string xdg = "") const {
    return {"", prefix / "games" / "brickbreaker", std::move(xdg), build, source};
  }

  TempDir dir;
  // These paths are built from dir, so they must stay declared after it. The build folder lies
  // inside the source tree.
  const fs::path prefix = dir / "opt", build = dir / "src" / "build", source = dir / "src";
  const fs::path installedData = prefix / "share" / "games" / "brickbreaker";
  const fs::path xdgA = dir / "xdg-a", xdgB = dir / "xdg-b";
};

TEST_F(DataRootSearch, AnInstalledProgramReadsItsOwnPrefixFirstThenTheXdgFolders) {
  // The source tree has data too but must not win, as this program does not run from the build
  // folder.
  withData({source, installedData, xdgB / "brickbreaker"});
  const std::string xdg = "relative/share:" + xdgA.string() + ":" + xdgB.string();
  EXPECT_EQ(engine::findDataRoot(installed(xdg)), installedData);
  fs::remove_all(installedData);
  // Relative entries and folders without the game's data are passed over.
  EXPECT_EQ(engine::findDataRoot(installed(xdg)), xdgB / "brickbreaker");
  // In one XDG folder, Debian's place for games' data comes first.
  withData({xdgB / "games" / "brickbreaker"});
  EXPECT_EQ(engine::findDataRoot(installed(xdg)), xdgB / "games" / "brickbreaker");
}

TEST_F(DataRootSearch, AnotherLayoutIsFoundWhereTheBuildPutTheData) {
  // Configured with the program in bin/ and the data in share/brickbreaker.
  const fs::path plainData = prefix / "share" / "brickbreaker";
  withData({installedData, plainData});
  engine::DataSearch search{"", prefix / "bin" / "brickbreaker", "", build, source};
  // Taken from the program's folder: prefix/bin/../share/brickbreaker is
  // prefix/share/brickbreaker. Paths compare element by element, so the result must come back
  // without the "..".
  search.fromProgram = "../share/brickbreaker";
  EXPECT_EQ(engine::findDataRoot(search), plainData);
}

TEST_F(DataRootSearch, WithNothingFoundTheInstalledPlaceIsNamed) {
  withData({source});
  // The folder named here does not exist; the caller gets a path even when no data was found.
  EXPECT_EQ(engine::findDataRoot(installed(xdgA.string())), installedData);
}

TEST_F(DataRootSearch, AProgramRunWhereItWasBuiltReadsTheSourceTree) {
  // Data also lies in a share folder beside the build and in an XDG folder, and the source tree
  // must win over both.
  withData({source, build / ".." / "share" / "brickbreaker", xdgA / "brickbreaker"});
  engine::DataSearch search{"", build / "brickbreaker", xdgA.string(), build, source};
  EXPECT_EQ(engine::findDataRoot(search), source);
  // The override beats the source tree although its folder is never created, so it is taken
  // without a look for Levels.
  search.override = (dir / "elsewhere").string();
  EXPECT_EQ(engine::findDataRoot(search), dir / "elsewhere");
}

} // namespace
