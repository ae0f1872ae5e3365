// The player's settings file and the "--ads" option: the ad network's
// rates and lengths, the application key, and what a value the game cannot
// use does (reported with the file, the default kept).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/player_settings.h"
#include "support/temp_dir.h"

namespace {

using testing::HasSubstr;

// One "--ads" text and the four values expected after it. Where the text is refused, these are the
// values from before the call.
struct OptionCase {
  const char* name;
  std::string spec;
  std::string error; // a part of it; empty: taken
  double fill, loadFail, showFail, video;
  // GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
  // the raw bytes of the struct.
  friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
};

class AdsOption : public testing::TestWithParam<OptionCase> {};

TEST_P(AdsOption, SetsTheNamedValuesOrSaysWhatItCannotTake) {
  const OptionCase& c = GetParam();
  platform::AdSettings ads;
  // Set here so that the cases that leave fill alone can expect 1. The other three values start
  // from the AdSettings defaults, which the table expects to be 0, 0 and 5.
  ads.fill = 1;
  const std::string error = app::applyAdsOption(c.spec, ads);
  // An empty text needs its own branch: HasSubstr("") matches any string, so an unexpected error
  // would pass unnoticed.
  if (c.error.empty()) {
    EXPECT_EQ(error, "");
  } else {
    EXPECT_THAT(error, HasSubstr(c.error));
  }
  // Checked after a refusal as well: "fill=2" must leave fill at 1, not store the 2 or clamp it.
  EXPECT_DOUBLE_EQ(ads.fill, c.fill);
  EXPECT_DOUBLE_EQ(ads.loadFail, c.loadFail);
  EXPECT_DOUBLE_EQ(ads.showFail, c.showFail);
  EXPECT_DOUBLE_EQ(ads.videoSeconds, c.video);
}

// Settings apply from left to right, and "fail" sets both failure rates. So "fail=0.5,show_fail=0"
// first gives 0.5 and 0.5, then lowers only showFail to 0. The lambda turns each name into part of
// the test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdsOption,
    testing::Values(
        OptionCase{"fillAndFail", "fill=0.8,fail=0.1", "", 0.8, 0.1, 0.1, 5},
        OptionCase{"eachFailure", "load_fail=0.2,show_fail=0.3", "", 1, 0.2, 0.3, 5},
        OptionCase{"laterWins", "fail=0.5,show_fail=0", "", 1, 0.5, 0, 5},
        OptionCase{"off", "off,video=2", "", 0, 0, 0, 2},
        OptionCase{"rateAboveOne", "fill=2", "fill takes a chance from 0 to 1", 1, 0, 0, 5},
        OptionCase{"notANumber", "video=long", "video takes a number of seconds", 1, 0, 0, 5},
        OptionCase{"unknownName", "speed=1", "'speed=1' is not a setting", 1, 0, 0, 5},
        OptionCase{"noValue", "fill", "'fill' is not a setting", 1, 0, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings read from a file holding `text`, and what they say of it.
struct Loaded {
  // Members are initialised in this order, and file is built from dir, so dir has to stay first.
  testing_support::TempDir dir;
  std::filesystem::path file = app::settingsFile(platform::playerFolders(dir.path().string()));
  std::ostringstream warnings;
  app::PlayerSettings settings;
  explicit Loaded(std::string_view text) {
    // The file must be there before the load. An absent one gives the defaults without a warning,
    // so tests that expect defaults could pass without reading their text.
    testing_support::writeFile(file, text);
    settings = app::loadPlayerSettings(file, warnings);
  }
};

TEST(PlayerSettings, AbsentFileMeansTheDefaultsAndTheBuildsKey) {
  testing_support::TempDir dir;
  std::ostringstream warnings;
  const app::PlayerSettings s = app::loadPlayerSettings(
      app::settingsFile(platform::playerFolders(dir.path().string())), warnings);
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(s.adsAppKey, app::builtInAdsAppKey());
  // The built-in key must itself pass the check that keys from the file go through.
  EXPECT_TRUE(platform::isAppKey(s.adsAppKey));
  EXPECT_DOUBLE_EQ(s.ads.fill, platform::AdSettings{}.fill);
}

TEST(PlayerSettings, ReadsTheAdsTable) {
  // The names in the file differ from the fields: "fail" fills loadFail and showFail, "video" is
  // videoSeconds and "delay" is loadDelay.
  const Loaded read(
      "[ads]\napp_key = \"1a2B3c4D\"\nfill = 0.8\nfail = 0.1\nvideo = 3\ndelay = 0\n");
  const app::PlayerSettings& s = read.settings;
  EXPECT_EQ(read.warnings.str(), "");
  EXPECT_EQ(s.adsAppKey, "1a2B3c4D");
  EXPECT_DOUBLE_EQ(s.ads.fill, 0.8);
  EXPECT_DOUBLE_EQ(s.ads.loadFail, 0.1);
  EXPECT_DOUBLE_EQ(s.ads.showFail, 0.1);
  EXPECT_DOUBLE_EQ(s.ads.videoSeconds, 3);
  EXPECT_DOUBLE_EQ(s.ads.loadDelay, 0);
}

// Entries are judged one by one: the bad key, the rate of 1.5 and the unknown name each get a
// message, while video = 4 between them is still taken.
TEST(PlayerSettings, UnusableValuesAreReportedAndKeepTheirDefaults) {
  const Loaded read("[ads]\napp_key = \"secret!\"\nfill = 1.5\nvideo = 4\ncolour = \"red\"\n");
  const app::PlayerSettings& s = read.settings;
  EXPECT_EQ(s.adsAppKey, app::builtInAdsAppKey());
  EXPECT_DOUBLE_EQ(s.ads.fill, platform::AdSettings{}.fill);
  EXPECT_DOUBLE_EQ(s.ads.videoSeconds, 4); // the good ones are still taken
  const std::string text = read.warnings.str();
  EXPECT_THAT(text,
              HasSubstr(read.file.string() + ": ads.app_key = \"secret!\" is not an application "
                                             "key of 8 hexadecimal characters"));
  EXPECT_THAT(text, HasSubstr("ads.fill = 1.5 is not a number from 0 to 1; using the default 1"));
  EXPECT_THAT(text, HasSubstr("unknown setting ads.colour is ignored"));
}

TEST(PlayerSettings, ReduceMotionIsOffUnlessTheDisplayTableSaysTrue) {
  EXPECT_FALSE(Loaded("").settings.reduceMotion);
  EXPECT_TRUE(Loaded("[display]\nreduce_motion = true\n").settings.reduceMotion);
  EXPECT_FALSE(Loaded("[display]\nreduce_motion = false\n").settings.reduceMotion);
  // In TOML a quoted "yes" is a string, not a boolean, so it is reported and not read as true.
  const Loaded wrong("[display]\nreduce_motion = \"yes\"\n");
  EXPECT_FALSE(wrong.settings.reduceMotion);
  EXPECT_THAT(wrong.warnings.str(),
              HasSubstr("display.reduce_motion = \"yes\" is not true or false; using the "
                        "default false"));
}

TEST(PlayerSettings, ABrokenFileIsReportedWithItsLine) {
  const Loaded read("[ads]\nfill = = 2\n");
  EXPECT_THAT(read.warnings.str(), HasSubstr(read.file.string() + ":2: "));
  EXPECT_THAT(read.warnings.str(), HasSubstr("using the default settings"));
  EXPECT_DOUBLE_EQ(read.settings.ads.fill, platform::AdSettings{}.fill);
}

} // namespace
