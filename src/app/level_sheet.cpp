// `levels sheet`: the levels as thumbnails for designers, each drawn by
// the game itself (its "Game" scene and renderer, offscreen) and captioned
// with its number, return limit and star scores.
#include <algorithm>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "app/level_folder.h"
#include "app/level_prover.h"
#include "app/levels_command.h"
#include "engine/resources.h"
#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "platform/sdl/contact_sheet.h"
#include "platform/sdl/offscreen.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A phone screen at half the bot's size: a brick is 27 pixels wide.
constexpr int kShotW = 270, kShotH = 480;
constexpr int kColumns = 10;
constexpr int kGap = 12, kCaption = 46, kMargin = 16;
constexpr float kFieldDepth = 4.45f; // world units below the top wall: 14 rows and a margin
constexpr std::uint32_t kBackground = 0x1b1530, kInk = 0xf2ecff, kMuted = 0xb9addf,
                        kStarInk = 0xffd54a, kProblem = 0xff6b6b;

struct Shot {
  platform::Picture picture;
  // The slice of the picture that goes on the sheet: full width, from just above the top wall down
  // by kFieldDepth.
  SDL_Rect field{};
  int limit = 0, star1 = 0, star2 = 0, star3 = 0;
  bool loaded = false;
};

// Pixel row of a world height on the shot.
int rowOf(const engine::Camera& cam, float y) {
  // orthographicSize is half the visible height. With a camera at y 0 and size 5, y 5 maps to row
  // 0, y 0 to row 240 and y -5 to row 480.
  const float top = cam.position.y + cam.orthographicSize;
  return static_cast<int>(std::lround((top - y) / (2 * cam.orthographicSize) * kShotH));
}

std::optional<Shot> shoot(int n, const fs::path& dir, const GameSceneSettings& settings,
                          std::ostream& err) {
  engine::Runtime rt;
  rt.setResources(std::make_unique<LevelFolder>(dir));
  rt.screen() = {kShotW, kShotH}; // the field is laid out for this screen
  rt.addScene("Game", [&](engine::Runtime& r) { buildGameScene(r, settings); });
  keys::CurrentLevel.set(rt.store(), n);
  rt.loadSceneNow("Game");
  rt.run(2.2f); // the bricks have grown in, the ball sits on the paddle
  Shot shot;
  const LevelsManager* levels = LevelsManager::Instance.get();
  // An unready loader still gives a shot, which the sheet then marks as not loading.
  shot.loaded = levels && levels->isReady;
  if (levels) {
    shot.limit = levels->LimitLevel;
    shot.star1 = levels->TargetStar1;
    shot.star2 = levels->TargetStar2;
    shot.star3 = levels->TargetStar3;
  }
  const engine::GameObject* wall = rt.find("TopWall");
  // Without a wall the slice starts at 80% of the half height, which is row 48 for a camera at y
  // 0.
  const float top = wall ? wall->position().y : rt.camera().orthographicSize * 0.8f;
  auto picture = platform::drawOffscreen(rt, kShotW, kShotH, 1, err, false);
  if (!picture) return std::nullopt;
  shot.picture = std::move(*picture);
  // Two extra pixels keep the wall's upper edge in view, and both ends are clamped so that the
  // slice stays inside the picture.
  const int y0 = std::max(0, rowOf(rt.camera(), top) - 2);
  const int y1 = std::min(kShotH, rowOf(rt.camera(), top - kFieldDepth));
  shot.field = {0, y0, kShotW, y1 - y0};
  return shot;
}

} // namespace

namespace {

// One sheet of the levels `numbers` into the PNG `file`.
int drawSheet(const std::vector<int>& numbers, const fs::path& dir,
              const GameSceneSettings& settings, const std::string& file, std::ostream& out,
              std::ostream& err);

// "sheet.png" for levels 51-100: "sheet-51-100.png".
std::string bandFile(const std::string& file, int from, int to) {
  const fs::path p(file);
  const std::string stem = (p.parent_path() / p.stem()).string();
  return fmt::format("{}-{}-{}{}", stem, from, to, p.extension().string());
}

} // namespace

int levelsSheet(const LevelsOptions& o, std::ostream& out, std::ostream& err) {
  ProveOptions range;
  range.dir = o.dir.empty() ? engine::FolderResources::defaultRoot() / "Levels" : fs::path(o.dir);
  range.from = o.from;
  range.to = o.to;
  const auto numbers = levelsToRun(range, err);
  if (!numbers) return 1;
  std::ostringstream warnings;
  const GameSceneSettings settings = loadGameSceneSettings(
      engine::FolderResources::defaultRoot() / "scenes" / "game.toml", warnings);
  if (!o.perBand) return drawSheet(*numbers, range.dir, settings, o.out, out, err);
  // A page per band of fifty levels, as the prover's summary counts them.
  constexpr int kBand = 50;
  for (std::size_t i = 0; i < numbers->size();) {
    const int band = ((*numbers)[i] - 1) / kBand;
    std::vector<int> page;
    for (; i < numbers->size() && ((*numbers)[i] - 1) / kBand == band; ++i)
      page.push_back((*numbers)[i]);
    const std::string file = bandFile(o.out, band * kBand + 1, (band + 1) * kBand);
    if (const int code = drawSheet(page, range.dir, settings, file, out, err); code != 0)
      return code;
  }
  return 0;
}

namespace {

int drawSheet(const std::vector<int>& numbers, const fs::path& dir,
              const GameSceneSettings& settings, const std::string& file, std::ostream& out,
              std::ostream& err) {
  std::vector<std::pair<int, Shot>> shots;
  for (int n : numbers) {
    auto shot = shoot(n, dir, settings, err);
    if (!shot) return 1;
    shots.emplace_back(n, std::move(*shot));
  }
  const int fieldH = shots.front().second.field.h;
  const int columns = std::min<int>(kColumns, static_cast<int>(shots.size()));
  const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  const int tileW = kShotW + kGap, tileH = fieldH + kCaption + kGap;
  platform::ContactSheet sheet(2 * kMargin + columns * tileW - kGap,
                               2 * kMargin + rows * tileH - kGap, kBackground, err);
  if (!sheet.ok()) return 1;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const auto& [n, shot] = shots[i];
    const int x = kMargin + static_cast<int>(i % columns) * tileW;
    const int y = kMargin + static_cast<int>(i / columns) * tileH;
    sheet.paste(shot.picture, shot.field, x, y);
    const int cy = y + fieldH + 4;
    sheet.text(std::to_string(n), x + 2, cy, 22, kInk, true);
    if (!shot.loaded) {
      sheet.text("does not load", x + 70, cy + 4, 16, kProblem);
      continue;
    }
    sheet.text(fmt::format("{} returns", shot.limit), x + 70, cy + 2, 16, kMuted);
    sheet.text(fmt::format("\u2605 {}  \u2605\u2605 {}  \u2605\u2605\u2605 {}", shot.star1,
                           shot.star2, shot.star3),
               x + 2, cy + 24, 14, kStarInk);
  }
  if (!sheet.savePng(file, err)) return 1;
  out << "drew levels " << numbers.front() << " to " << numbers.back() << " into " << file << '\n';
  return 0;
}

} // namespace

} // namespace app
