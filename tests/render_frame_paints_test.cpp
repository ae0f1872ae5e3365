// The renderer paints its art ahead: the bot plays real levels in the real
// "Game" scene, each frame drawn into memory, and after each level's first
// frame (when the level's art is prepared) no frame paints a sprite,
// whatever breaks, drops, explodes or opens, and the art kept stays within
// its budget.
#include "platform/render/frame_renderer.h"

#include <gtest/gtest.h>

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

TEST(FramePaints, ALevelPlayedByTheBotPaintsNothingAfterItsFirstFrame) {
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
  std::string paintedInPlay;
  bool firstFrame = true;
  renderer.watchPaints([&](std::string_view name, int w, int h, int turn, int frame) {
    if (!firstFrame && paintedInPlay.size() < 3000)
      paintedInPlay += std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                       " turn " + std::to_string(turn) + " frame " + std::to_string(frame) + "; ";
  });
  std::uint64_t scene = ~0ull;
  std::size_t glyphs = 0, frames = 0;
  g.rt.setDrawHook([&] {
    firstFrame = g.rt.sceneLoads() != scene;
    if (!firstFrame) glyphs = renderer.counts().glyphsRasterized;
    renderer.draw(g.rt, picture.canvas(), false);
    if (firstFrame) {
      // The level is on screen: what it can show next is painted now.
      renderer.prepareLevel(g.rt);
      scene = g.rt.sceneLoads();
    } else {
      EXPECT_EQ(renderer.counts().glyphsRasterized, glyphs) << "frame " << frames;
    }
    ++frames;
    const auto counts = renderer.counts();
    EXPECT_LE(counts.spritePixels, counts.spriteBudget) << "frame " << frames;
  });
  std::ostringstream out;
  app::AutoplayOptions opt;
  opt.levels = 2;
  opt.maxSeconds = 40;
  opt.seed = 3;
  app::AutoplayDriver driver(g.rt, opt, out, err);
  platform::HeadlessRun run;
  run.driver = &driver;
  ASSERT_EQ(platform::runHeadless(g.rt, run), 0) << err.str();
  g.rt.setDrawHook({});
  EXPECT_GT(frames, 300u);
  EXPECT_EQ(paintedInPlay, "") << "painted in frames of play";
}

} // namespace
