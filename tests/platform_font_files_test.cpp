// Which font the text is drawn with: the player's BRICKBREAKER_FONT when it
// is a font, else the system's DejaVu Sans (found by fontconfig, not by a
// fixed path), with one line saying why the override was passed over.
#include "platform/sdl/font_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

using platform::findFontFiles;
using platform::FontFiles;
using testing_support::TempDir;
using testing_support::writeFile;

int linesOf(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(FontFiles, WithNothingSetTheSystemsDejaVuSansIsFoundWithItsBoldFace) {
  std::ostringstream err;
  const FontFiles faces = findFontFiles("", err);
  ASSERT_TRUE(faces.found()) << err.str();
  EXPECT_NE(faces.regular.find("DejaVuSans"), std::string::npos) << faces.regular;
  EXPECT_NE(faces.bold.find("Bold"), std::string::npos) << faces.bold;
  EXPECT_EQ(err.str(), "");
}

TEST(FontFiles, AGoodOverrideIsUsedAsItIsWithTheBoldFaceBesideIt) {
  std::ostringstream quiet;
  const FontFiles system = findFontFiles("", quiet);
  ASSERT_TRUE(system.found());
  std::ostringstream err;
  const FontFiles faces = findFontFiles(system.regular, err);
  EXPECT_EQ(faces.regular, system.regular);
  EXPECT_EQ(faces.bold, system.bold); // DejaVuSans.ttf -> DejaVuSans-Bold.ttf
  EXPECT_EQ(err.str(), "");
}

struct BadFont {
  const char* name;
  const char* said; // what the warning says the file is
};

class BadOverride : public testing::TestWithParam<BadFont> {};

// Every kind of file that is no font falls back to the system's face and
// is named once, with what it is, the face used and where it lies.
TEST_P(BadOverride, FallsBackToTheSystemFaceAndSaysSoOnce) {
  TempDir dir;
  writeFile(dir / "notes.ttf", "these are no glyphs");
  writeFile(dir / "empty.ttf", "");
  std::filesystem::create_directory(dir / "folder.ttf");
  ASSERT_EQ(mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
  const std::string path = (dir / GetParam().name).string();

  std::ostringstream err;
  const FontFiles faces = findFontFiles(path, err);
  ASSERT_TRUE(faces.found());
  EXPECT_NE(faces.regular.find("DejaVuSans"), std::string::npos);
  const std::string said = err.str();
  EXPECT_EQ(linesOf(said), 1) << said;
  EXPECT_NE(said.find("'" + path + "'"), std::string::npos) << said;
  EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
  EXPECT_NE(said.find("using DejaVu Sans (" + faces.regular + ")"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Files, BadOverride,
                         testing::Values(BadFont{"missing.ttf", "no such file"},
                                         BadFont{"folder.ttf", "not a regular file"},
                                         BadFont{"pipe.ttf", "not a regular file"},
                                         BadFont{"empty.ttf", "too short to be a font"},
                                         BadFont{"notes.ttf", "not a TrueType or OpenType font"}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST(FontFiles, TheVariableIsReadWhenNoOverrideIsGiven) {
  ::setenv("BRICKBREAKER_FONT", "/nonexistent.ttf", 1);
  std::ostringstream err;
  const FontFiles faces = findFontFiles("", err);
  ::unsetenv("BRICKBREAKER_FONT");
  EXPECT_TRUE(faces.found());
  EXPECT_NE(err.str().find("'/nonexistent.ttf' cannot be used (no such file)"), std::string::npos)
      << err.str();
}

} // namespace
