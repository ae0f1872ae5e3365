/*
 * Checks how the desktop window's place and size survive from one run to the next. The file tests
 * write a geometry, read it back and feed it into the options for the next window, with a captured
 * log showing which failures are reported. The remaining tests need no file: they give display
 * rectangles to the functions that judge whether a saved window can be reached, fit it to the
 * usable area and choose the first window's size.
 */
#include "platform/desktop/data_dir.h"
#include "platform/desktop/window_geometry.h"
#include "platform/window/desktop_app.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::WindowGeometry;
using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

class WindowGeometryFile : public testing::Test {
protected:
  TempDir dir;
  // Built from dir, and lines below is built from log, so the declaration order of these members
  // matters: each must come after the one it uses.
  const fs::path file =
      platform::windowGeometryFile(platform::playerFolders((dir / "data").string()));
  engine::Log log;
  LogCapture lines{log};
};

TEST_F(WindowGeometryFile, WhatIsWrittenIsReadBackAndReplacesTheOldFileWhole) {
  // Differs from the second geometry in all four numbers, so a value left over from the first
  // write would show in the comparison.
  platform::writeWindowGeometry(file, {-40, 25, 720, 1280}, log);
  platform::writeWindowGeometry(file, {100, 60, 600, 1000}, log);
  EXPECT_EQ(platform::readWindowGeometry(file, log), (WindowGeometry{100, 60, 600, 1000}));
  EXPECT_EQ(file.filename(), "window.json");
  // No sibling with the .new suffix may remain once a write has finished.
  EXPECT_FALSE(fs::exists(file.string() + ".new"));
  EXPECT_TRUE(lines.lines().empty());
}

TEST_F(WindowGeometryFile, NoFileYetIsNotWorthALogLine) {
  EXPECT_EQ(platform::readWindowGeometry(file, log), std::nullopt);
  EXPECT_TRUE(lines.lines().empty());
}

TEST_F(WindowGeometryFile, ADamagedFileIsIgnoredWithALogLineNamingIt) {
  // The third entry gives its length, 7, because it starts with a zero byte: taken as a plain C
  // string it would end there and merely repeat the empty case.
  const std::string_view damaged[] = {
      "",
      "{\"x\":10,\"y\":20,\"width\":540,",                    // cut off mid-write
      std::string_view("\0\xff\x13junk", 7),                  // not text at all
      "[10, 20, 540, 960]",                                   // not an object
      "{\"x\":10,\"y\":20,\"width\":540}",                    // a size without its height
      "{\"x\":10,\"y\":20,\"width\":\"540\",\"height\":960}", // a number as text
      "{\"x\":1.5,\"y\":20,\"width\":540,\"height\":960}",    // not whole
      "{\"x\":10,\"y\":20,\"width\":20,\"height\":960}",      // smaller than the window allows
      "{\"x\":10,\"y\":20,\"width\":540,\"height\":9999999999}",
      "{\"x\":-9999999,\"y\":20,\"width\":540,\"height\":960}",
  };
  for (std::string_view bytes : damaged) {
    writeFile(file, bytes);
    // A fresh log for each entry, so that a line from an earlier one cannot satisfy the check.
    engine::Log own;
    LogCapture seen(own);
    EXPECT_EQ(platform::readWindowGeometry(file, own), std::nullopt) << bytes;
    EXPECT_TRUE(seen.has({"Window: ignoring", file.string()})) << bytes;
    EXPECT_EQ(readFile(file), std::string(bytes)) << "the file is left as it was";
  }
}

TEST_F(WindowGeometryFile, TheNextWindowOpensAsSavedOrElseAsAskedFor) {
  platform::DesktopOptions opt;
  platform::useSavedGeometry(opt, file, log);
  EXPECT_EQ(opt.width, 540);
  EXPECT_FALSE(opt.position);

  writeFile(file, "{\"x\":12,\"y\":34,\"width\":600,\"height\":1000}");
  platform::useSavedGeometry(opt, file, log);
  EXPECT_EQ(opt.width, 600);
  EXPECT_EQ(opt.height, 1000);
  // Stops the test here if there is no position, since the next lines dereference it.
  ASSERT_TRUE(opt.position);
  EXPECT_EQ(opt.position->x, 12);
  EXPECT_EQ(opt.position->y, 34);

  writeFile(file, "{broken");
  // New options, because opt already holds 600 x 1000 and could not show that a broken file leaves
  // the defaults alone.
  platform::DesktopOptions fresh;
  platform::useSavedGeometry(fresh, file, log);
  EXPECT_EQ(fresh.width, 540);
  EXPECT_EQ(fresh.height, 960);
  EXPECT_FALSE(fresh.position);
}

TEST(WindowGeometryReach, AWindowMustBeGrabbableOnADisplayThatIsThereNow) {
  const SDL_Rect twoScreens[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    WindowGeometry g;
    bool reachable;
  };
  // Touching a display is not enough. At x = -520 a 540-wide window still shows 20 pixels, and at
  // y = -500 its lower 460 rows are on screen, yet neither counts as reachable.
  const Case cases[] = {
      {{100, 50, 540, 960}, true},    {{2000, 100, 540, 960}, true}, // on the second screen
      {{1900, 100, 540, 960}, true},                                 // across both
      {{4000, 100, 540, 960}, false},                                // where a third screen was
      {{100, -500, 540, 960}, false},                                // title bar above the top
      {{-520, 100, 540, 960}, false}, // only a sliver left on the screen
      {{100, 1070, 540, 960}, false}, // title bar below the bottom
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::reachable(c.g, twoScreens), c.reachable) << c.g.x << "," << c.g.y;
  // With no displays at all, nothing is reachable.
  EXPECT_FALSE(platform::reachable({100, 50, 540, 960}, {}));
}

// The usable area of a 1366 x 768 laptop screen under a 32-pixel panel.
constexpr SDL_Rect kLaptop{0, 32, 1366, 736};

TEST(WindowGeometryFit, ASavedWindowShrinksToTheUsableAreaKeepingItsShapeAndMovesOntoIt) {
  struct Case {
    const char* what;
    WindowGeometry saved, opens;
  };
  // Size is settled before place. 540 x 960 is scaled by 736/960 to 414 x 736, and its y of -96
  // becomes the area's top, 32. At the far edges the window is pushed back: x = 1366 - 405 = 961
  // and y = 32 + 736 - 720 = 48.
  const Case cases[] = {
      {"fits: as it was", {100, 40, 405, 720}, {100, 40, 405, 720}},
      {"16384 x 16384: the area's height, square", {0, 0, 16384, 16384}, {0, 32, 736, 736}},
      {"540 x 960 from a taller screen", {400, -96, 540, 960}, {400, 32, 414, 736}},
      {"too wide: the area's width", {0, 100, 2000, 500}, {0, 100, 1366, 341}},
      {"past the right and bottom edges", {1200, 600, 405, 720}, {961, 48, 405, 720}},
      {"above the panel", {10, 0, 405, 720}, {10, 32, 405, 720}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::fitted(c.saved, kLaptop), c.opens) << c.what;
}

TEST(WindowGeometryFit, TheFirstWindowIsNineBySixteenAtNinetyPercentOfTheUsableHeight) {
  // 90% of 736 is 662 and 9/16 of that is 372; centred, x = (1366 - 372) / 2 = 497 and y = 32 +
  // (736 - 662) / 2 = 69.
  EXPECT_EQ(platform::firstWindow(kLaptop), (WindowGeometry{497, 69, 372, 662}));
  EXPECT_EQ(platform::firstWindow({0, 0, 1920, 1080}), (WindowGeometry{686, 54, 547, 972}));
  // A screen narrower than 9:16 of its height: as wide as the screen.
  EXPECT_EQ(platform::firstWindow({0, 0, 300, 1000}), (WindowGeometry{0, 233, 300, 533}));
  // On the second screen of two.
  EXPECT_EQ(platform::firstWindow({1920, 0, 1280, 1024}).x, 1920 + (1280 - 519) / 2);
}

} // namespace
