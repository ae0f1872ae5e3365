// The renderer paints its art ahead: the bot plays real levels in the real
// "Game" scene, each frame drawn into memory, and once each level's art is
// prepared after its first frame (at once, or in steps) no frame paints a sprite,
// whatever breaks, drops, explodes or opens, and the art kept stays within
// its budget.
#include "platform/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "platform/render/sprite_cache.h"
#include "platform/run/headless_run.h"
#include "play_game.h"
#include "render_test_raster.h"

namespace {

std::string shippedLevel(int n) {
  std::ifstream in(std::filesystem::path(BRICKBREAKER_SOURCE_DIR) / "Levels" / std::to_string(n));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// How the level's art is painted ahead after its first frame: all at once
// (a window's), or a sprite at a time after each frame (a page's, which
// has no threads: no frame goes long).
enum class Ahead { AtOnce, InSteps };

struct Played {
  std::size_t frames = 0, framesPreparing = 0;
  std::string paintedInPlay; // what frames painted once the art was prepared
  std::string err;
  int code = -1;
};

Played playTwoLevels(Ahead how) {
  Played p;
  std::map<int, std::string> levels;
  for (int n = 1; n <= 4; ++n) levels[n] = shippedLevel(n);
  play_test::PlayGame g(levels);
  g.rt.random().reseed(3);
  g.rt.loadSceneNow("Game");
  const platform::Letterbox box(360, 640, 360, 640);
  g.rt.screen() = box.screen();
  compositor::Image picture(360, 640);
  render_test::BoxRaster letters;
  std::ostringstream err;
  platform::FrameRenderer renderer(letters, err);
  renderer.resize(box);
  bool firstFrame = true, drawing = false;
  renderer.watchPaints([&](std::string_view name, int w, int h, int turn, int frame) {
    // Painting ahead in steps paints between frames, which is its purpose.
    if (!drawing || firstFrame || renderer.preparing() || p.paintedInPlay.size() >= 3000) return;
    p.paintedInPlay += std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                       " turn " + std::to_string(turn) + " frame " + std::to_string(frame) + "; ";
  });
  std::uint64_t scene = ~0ull;
  std::size_t glyphs = 0;
  g.rt.setDrawHook([&] {
    firstFrame = g.rt.sceneLoads() != scene;
    const bool prepared = !firstFrame && !renderer.preparing();
    if (prepared) glyphs = renderer.counts().glyphsRasterized;
    drawing = true;
    renderer.draw(g.rt, picture.canvas(), false);
    drawing = false;
    if (firstFrame) {
      // The level is on screen: what it can show next is painted now.
      if (how == Ahead::AtOnce)
        renderer.prepareLevel(g.rt);
      else
        renderer.prepareLevelInSteps(g.rt);
      scene = g.rt.sceneLoads();
    } else if (prepared) {
      EXPECT_EQ(renderer.counts().glyphsRasterized, glyphs) << "frame " << p.frames;
    }
    if (renderer.preparing()) {
      ++p.framesPreparing;
      renderer.paintSomeAhead(std::chrono::microseconds(0)); // one sprite
    }
    ++p.frames;
    const auto counts = renderer.counts();
    EXPECT_LE(counts.spritePixels, counts.spriteBudget) << "frame " << p.frames;
  });
  std::ostringstream out;
  app::AutoplayOptions opt;
  opt.levels = 2;
  opt.maxSeconds = 40;
  opt.seed = 3;
  app::AutoplayDriver driver(g.rt, opt, out, err);
  platform::HeadlessRun run;
  run.driver = &driver;
  p.code = platform::runHeadless(g.rt, run);
  g.rt.setDrawHook({});
  p.err = err.str();
  return p;
}

TEST(FramePaints, ALevelPlayedByTheBotPaintsNothingAfterItsFirstFrame) {
  const Played p = playTwoLevels(Ahead::AtOnce);
  ASSERT_EQ(p.code, 0) << p.err;
  EXPECT_GT(p.frames, 300u);
  EXPECT_EQ(p.framesPreparing, 0u);
  EXPECT_EQ(p.paintedInPlay, "") << "painted in frames of play";
}

TEST(FramePaints, ArtPaintedAheadInStepsLeavesPlayNothingToPaintOnceDone) {
  const Played p = playTwoLevels(Ahead::InSteps);
  ASSERT_EQ(p.code, 0) << p.err;
  EXPECT_GT(p.frames, 300u);
  // A sprite after each frame: the steps take frames, and end well within
  // the two levels.
  EXPECT_GT(p.framesPreparing, 1u);
  EXPECT_LT(p.framesPreparing, p.frames / 2);
  EXPECT_EQ(p.paintedInPlay, "") << "painted in frames of play";
}

} // namespace
