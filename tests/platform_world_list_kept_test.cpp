// The world list kept between frames and patched from the runtime's
// changes equals, frame after frame, a list that looks at every drawable
// each frame: item for item, the layer's rects, the rects that changed over
// it and the signature. Played for real: the shipped levels, Box2D, the bot
// (level after level), screen shakes, a window resized and a camera moved.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "platform/render/world_list.h"

namespace {

using platform::PixelRect;
using platform::WorldItem;
using platform::WorldList;

// Texts measured as a renderer would, differently once their size settled.
engine::Vec2 measure(const std::string& text, float px, engine::Color, bool settled) {
  return {static_cast<float>(text.size()) * px * 0.55f, px * (settled ? 1.2f : 1.25f)};
}

bool same(const PixelRect& a, const PixelRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

std::string describe(const WorldItem& it) {
  std::ostringstream s;
  s << "object " << it.serial << (it.kind == WorldItem::Kind::Text ? " text" : " sprite")
    << " sprite " << it.sprite << " order " << it.order << " at " << it.cx << "," << it.cy;
  return s.str();
}

// What differs between two items, or empty.
std::string difference(const WorldItem& a, const WorldItem& b) {
  struct Field {
    const char* name;
    bool same;
  };
  const Field fields[] = {
      {"object", a.obj == b.obj && a.serial == b.serial && a.kind == b.kind},
      {"sprite", a.sprite == b.sprite},
      {"colour", a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                     a.color.a == b.color.a},
      {"order", a.order == b.order && a.seq == b.seq},
      {"place", a.cx == b.cx && a.cy == b.cy && a.rot == b.rot},
      {"size", a.w == b.w && a.h == b.h && a.flipX == b.flipX && a.flipY == b.flipY},
      {"frame", a.frame == b.frame && a.hidden == b.hidden && a.born == b.born},
      {"text", a.text == b.text && a.fontPx == b.fontPx},
      {"bounds", same(a.bounds, b.bounds)},
      {"before", a.wasThere == b.wasThere && same(a.before, b.before)},
      {"look", a.look == b.look},
      {"layer", a.inLayer == b.inLayer},
      {"stable", a.stable == b.stable && a.sizeStable == b.sizeStable},
  };
  std::string out;
  for (const Field& f : fields)
    if (!f.same) out += std::string(out.empty() ? "" : ", ") + f.name;
  return out;
}

std::string differenceOfRects(std::span<const PixelRect> a, std::span<const PixelRect> b) {
  if (a.size() != b.size())
    return std::to_string(a.size()) + " rects against " + std::to_string(b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return "rect " + std::to_string(i);
  return {};
}

// The kept list and the reference, built after each frame and repainted as
// the renderer does (when the layer changed).
struct Lists {
  WorldList kept{measure, WorldList::Upkeep::Kept};
  WorldList whole{measure, WorldList::Upkeep::Rebuild};
  std::vector<PixelRect> keptMoving, wholeMoving;
  long long frames = 0, shaken = 0, repaints = 0, changedItems = 0;

  // Empty when the lists agree, else what differs.
  std::string compare(engine::Runtime& rt, const platform::Letterbox& box) {
    kept.build(rt, box);
    whole.build(rt, box);
    ++frames;
    const auto a = kept.drawOrder(), b = whole.drawOrder();

    if (a.size() != b.size())
      return std::to_string(a.size()) + " items kept, " + std::to_string(b.size()) + " rebuilt";
    for (std::size_t i = 0; i < a.size(); ++i)
      if (const std::string d = difference(*a[i], *b[i]); !d.empty())
        return "item " + std::to_string(i) + " (" + describe(*b[i]) + "): " + d;
    if (kept.cachedCount() != whole.cachedCount()) return "cached count";
    if (kept.overInterfaceStart() != whole.overInterfaceStart()) return "over the interface";
    if (kept.fullRepaint() != whole.fullRepaint()) return "full repaint";
    if (const std::string d = differenceOfRects(kept.dirty(), whole.dirty()); !d.empty())
      return "layer's rects: " + d;
    keptMoving.clear();
    wholeMoving.clear();
    kept.changedRects(keptMoving);
    whole.changedRects(wholeMoving);
    if (const std::string d = differenceOfRects(keptMoving, wholeMoving); !d.empty())
      return "changed rects: " + d;
    if (kept.signature() != whole.signature()) return "signature";
    if (kept.shake().x != whole.shake().x || kept.shake().y != whole.shake().y) return "shake";
    if (kept.animating() != whole.animating()) return "animating";
    if (kept.shake().x != 0 || kept.shake().y != 0) ++shaken;
    changedItems += static_cast<long long>(keptMoving.size());
    if (kept.fullRepaint() || !kept.dirty().empty()) {
      ++repaints;
      kept.cacheRepainted();
      whole.cacheRepainted();
    }
    return {};
  }
};

TEST(WorldListKept, EqualsARebuiltListOverLevelsPlayedByTheBot) {
  // Three shipped levels of different looks, each played for a while, and
  // then the next one (the scene loaded again at a frame's end).
  struct Case {
    int level;
    float seconds;
  };
  const Case cases[] = {{1, 40}, {30, 40}, {57, 30}};
  const auto root = engine::FolderResources::defaultRoot();
  std::ostringstream warnings;
  const app::GameSceneSettings settings =
      app::loadGameSceneSettings(root / "scenes" / "game.toml", warnings);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    engine::Runtime rt;
    platform::Letterbox box{540, 960, 540, 960};
    rt.screen() = box.screen();
    rt.setResources(std::make_unique<engine::FolderResources>(root));
    rt.addScene("Game", [settings](engine::Runtime& r) { app::buildGameScene(r, settings); });
    rt.setInputSource(std::make_unique<app::AutoplayFinger>(rt, 7));
    keys::CurrentLevel.set(rt.store(), c.level);
    rt.loadSceneNow("Game");
    Lists lists;
    const int frames = static_cast<int>(c.seconds * 60);
    for (int f = 0; f < frames; ++f) {
      rt.frame(1 / 60.0f);
      // A shake of its own now and then, besides the game's.
      if (f % 400 == 200) rt.camera().shake = {0.05f, -0.03f};
      if (f % 400 == 230) rt.camera().shake = {};
      // The window resized: the layer is thrown away, and later the size comes back.
      if (f % 700 == 350) {
        lists.kept.invalidateCache();
        lists.whole.invalidateCache();
        box = platform::Letterbox{600, 960, 600, 960};
      }
      if (f % 700 == 420) box = platform::Letterbox{540, 960, 540, 960};
      // A brick at rest tinted in place, as a script may do: only the
      // write through its part tells of it.
      if (f % 300 == 100)
        if (engine::GameObject* brick = rt.findOneWithTag("Brick"))
          if (engine::SpriteRenderer* look = brick->sprite()) look->color = {90, 200, 255, 255};
      // The camera glides off and back (everything moves on screen).
      if (f % 600 >= 500 && f % 600 < 520) rt.camera().position.y += 0.05f;
      if (f % 600 >= 540 && f % 600 < 560) rt.camera().position.y -= 0.05f;
      if (f == frames / 2) {
        keys::CurrentLevel.set(rt.store(), c.level + 1);
        rt.loadScene("Game");
      }
      const std::string d = lists.compare(rt, box);
      ASSERT_TRUE(d.empty()) << "frame " << f << ": " << d;
    }
    // The play reached what the list must follow.
    EXPECT_GT(lists.shaken, 0);
    EXPECT_GT(lists.repaints, 10);
    EXPECT_GT(lists.changedItems, frames);
  }
}

} // namespace
