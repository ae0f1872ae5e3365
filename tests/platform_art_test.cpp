// The painted art: every sprite the game names has its own picture at any
// size and turn, and the synthesized sounds are short, distinct and loud
// enough to hear.
#include "platform/art/app_icon.h"
#include "platform/art/art.h"
#include "platform/audio/synth.h"
#include "platform/render/sprite_cache.h"

#include "engine/audio.h"
#include "front_door.h"
#include "play_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Paints sprites and synthesizes sounds in memory, then judges them by measurements instead of
// stored pictures: share of painted pixels, mean colour, sample peaks and lengths. The list here
// feeds the size and turn checks and, through its "brick/" prefix, the comparison of brick
// colours. The scene tests instead collect names from a built scene, so a sprite used there but
// absent from this list is still checked. Further tests hold partial and banded painting to the
// result of painting the whole at once.
constexpr std::string_view kGameSprites[] = {
    "brick/blue",  "brick/green",     "brick/yellow",       "brick/red",
    "brick/white", "brick/purple",    "brick/silver",       "brick/bronze",
    "brick/gold",  "brick/block",     "brick/other",        "ball",
    "flame",       "paddle",          "pickup/star",        "pickup/superstar",
    "pickup/live", "pickup/fireball", "pickup/largepaddle", "explosion",
    "wall",        "floor",           "background",         "tutorial_finger"};

// Share of the rect's pixels that something was painted on, and the mean colour there.
struct Coverage {
  // A fraction from 0 to 1; the colour means below run from 0 to 255 and stay 0 when nothing was
  // painted.
  double painted = 0;
  double r = 0, g = 0, b = 0;
};
// Pixels with alpha of 32 or less are left out, so faint edges do not sway the result. Dividing by
// alpha undoes the premultiplied colour: a red of 64 at alpha 128 counts as 127.5, the same as a
// solid pixel of that shade.
Coverage coverageOf(const platform::paint::Bitmap& bm) {
  Coverage c;
  long n = 0;
  for (const auto& p : bm.pixels())
    if (p[3] > 32) {
      ++n;
      c.r += p[0] * 255.0 / p[3];
      c.g += p[1] * 255.0 / p[3];
      c.b += p[2] * 255.0 / p[3];
    }
  if (n) {
    c.r /= n;
    c.g /= n;
    c.b /= n;
  }
  c.painted = static_cast<double>(n) / static_cast<double>(bm.pixels().size());
  return c;
}

TEST(Art, EverySpriteTheGameNamesIsPaintedAtSmallAndLargeSizesAndTurned) {
  for (std::string_view name : kGameSprites) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(platform::artInfo(name).known);
    for (float w : {12.0f, 120.0f}) {
      const auto bm = platform::paintArt(name, w, w / 2, 0, 0);
      int bw = 0, bh = 0;
      // The size worked out ahead must agree with the bitmap really painted, here for 12 x 6 and
      // 120 x 60.
      platform::artBitmapSize(name, w, w / 2, 0, bw, bh);
      EXPECT_EQ(bm.width(), bw);
      EXPECT_EQ(bm.height(), bh);
      EXPECT_GT(coverageOf(bm).painted, 0.03);
    }
    const auto turned = platform::paintArt(name, 60, 60, 30, 0);
    EXPECT_GT(coverageOf(turned).painted, 0.03);
  }
}

TEST(Art, EverySpriteTheBuiltGameSceneNamesHasAPicture) {
  // The scene names its sprites by text: a misspelt one would draw nothing.
  play_test::PlayGame game;
  game.load();
  // Ids are read from 1 up, so a count of 1 would leave the loop empty and the test would pass
  // without checking a name.
  ASSERT_GT(game.rt.spriteCount(), 1u);
  for (std::size_t id = 1; id < game.rt.spriteCount(); ++id) {
    const std::string& name = game.rt.spriteName(static_cast<engine::SpriteId>(id));
    EXPECT_TRUE(platform::artInfo(name).known) << name;
  }
}

TEST(Art, EverySpriteTheBuiltMapSceneNamesHasAPicture) {
  front_door::FrontDoor d;
  d.open("Map");
  // One frame runs before the names are read, so sprites first named during it are covered too.
  d.frames(1);
  for (std::size_t id = 1; id < d.rt.spriteCount(); ++id) {
    const std::string& name = d.rt.spriteName(static_cast<engine::SpriteId>(id));
    EXPECT_TRUE(platform::artInfo(name).known) << name;
  }
}

TEST(Art, BrickKindsLookDifferent) {
  // Mean colours pairwise apart: a player tells the kinds at a glance.
  std::vector<Coverage> looks;
  std::vector<std::string_view> names;
  for (std::string_view name : kGameSprites)
    if (name.rfind("brick/", 0) == 0) {
      looks.push_back(coverageOf(platform::paintArt(name, 80, 40, 0, 0)));
      names.push_back(name);
    }
  for (std::size_t i = 0; i < looks.size(); ++i)
    for (std::size_t j = i + 1; j < looks.size(); ++j) {
      // Sum of the three channel differences: means apart by 10 in each channel give 30 and pass,
      // by 8 give 24 and fail. Starting j at i + 1 compares each pair once.
      const double d = std::abs(looks[i].r - looks[j].r) + std::abs(looks[i].g - looks[j].g) +
                       std::abs(looks[i].b - looks[j].b);
      EXPECT_GT(d, 25) << names[i] << " vs " << names[j];
    }
}

TEST(Art, ARegionIsThatPartOfTheWholePainting) {
  const auto whole = platform::paintArt("background", 400, 300, 0, 0);
  // Left, top, width and height within the whole painting: pixel (9, 7) of the part is held
  // against (129, 47) of the whole. One level of difference per channel is allowed for rounding.
  const platform::ArtRegion r{120, 40, 90, 70};
  const auto part = platform::paintArt("background", 400, 300, 0, 0, r);
  ASSERT_EQ(part.width(), 90);
  ASSERT_EQ(part.height(), 70);
  for (int y = 0; y < r.h; y += 7)
    for (int x = 0; x < r.w; x += 9)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(part.at(x, y)[k], whole.at(r.x + x, r.y + y)[k], 1);
}

// Big sprites are painted in bands on several threads; put together,
// the bands are the whole painting of every sprite.
TEST(Art, BandsPaintedApartMakeTheWholePainting) {
  for (std::string_view name : platform::artNames()) {
    const platform::SpriteCache::Request request{1, name, 240, 140, 0, 0};
    const auto painted = platform::SpriteCache::paintAhead({request}, 4);
    ASSERT_EQ(painted.size(), 1u) << name;
    const auto whole = platform::paintArt(name, 240, 140, 0, 0);
    ASSERT_EQ(painted[0].texW, whole.width()) << name;
    ASSERT_EQ(painted[0].texH, whole.height()) << name;
    // The cache keeps the painting's premultiplied pixels as they are.
    std::vector<std::uint32_t> argb;
    for (const auto& p : whole.pixels())
      argb.push_back((std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                     (std::uint32_t{p[1]} << 8) | p[2]);
    int worst = 0;
    for (std::size_t i = 0; i < argb.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((argb[i] >> shift) & 0xFF) -
                                         static_cast<int>((painted[0].argb[i] >> shift) & 0xFF)));
    EXPECT_LE(worst, 1) << name;
  }
}

TEST(Art, AnUnknownNameIsAPlainTileNotNothing) {
  EXPECT_FALSE(platform::artInfo("no/such/sprite").known);
  EXPECT_GT(coverageOf(platform::paintArt("no/such/sprite", 40, 40, 0, 0)).painted, 0.5);
}

TEST(Art, AnimatedArtChangesFromFrameToFrame) {
  for (std::string_view name : {"flame", "explosion"}) {
    const auto a = platform::paintArt(name, 60, 60, 0, 0);
    // Only the last argument, the frame, differs from the call above, so any change in the pixels
    // comes from the animation.
    const auto b = platform::paintArt(name, 60, 60, 0, 2);
    EXPECT_NE(a.pixels(), b.pixels()) << name;
  }
}

// ---- Sounds --------------------------------------------------------------------

double peak(const std::vector<std::int16_t>& s) {
  // Widened to int, so that the lowest sample, -32768, has a positive counterpart. An empty clip
  // gives 0.
  int m = 0;
  for (auto v : s) m = std::max(m, std::abs(static_cast<int>(v)));
  return m / 32767.0;
}

TEST(Art, TheIconIsARoundedSquareOfTheSizeAskedForAtEverySizeTheDesktopUses) {
  for (int size : {48, 64, 128, 256}) {
    const auto icon = platform::paintAppIcon(size);
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    EXPECT_EQ(icon.at(0, 0)[3], 0) << "corners cut round at " << size;
    EXPECT_EQ(icon.at(size - 1, size - 1)[3], 0) << size;
    EXPECT_EQ(icon.at(size / 2, size / 2)[3], 255) << "opaque inside at " << size;
    EXPECT_EQ(icon.at(size / 2, 0)[3], 255) << "edge to edge at " << size;
    // Not a plain tile: the bricks' colours are in it.
    std::set<int> hues;
    // Sorts the opaque, strongly coloured pixels into three groups: 1 for red and green both above
    // blue, 2 for red above blue but green not, 3 for blue at least equal to red. For example
    // {230, 180, 40} falls in 1, {230, 30, 60} in 2 and {60, 120, 230} in 3. Greys are dropped by
    // the spread of 90, and all three groups must turn up.
    for (const auto& p : icon.pixels())
      if (p[3] == 255 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 90)
        hues.insert(p[0] > p[2] ? (p[1] > p[2] ? 1 : 2) : 3);
    EXPECT_GE(hues.size(), 3u) << size;
  }
}

TEST(Art, TheMaskableIconFillsItsSquareAndKeepsThePictureInTheCircleEveryMaskKeeps) {
  for (int size : {192, 512}) {
    const auto icon = platform::paintMaskableIcon(size);
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    // A launcher's mask may keep any shape down to the middle circle of
    // radius 0.4: nothing may be see-through, no brick may reach past it.
    const float centre = static_cast<float>(size) / 2, keep = 0.4f * static_cast<float>(size);
    int colourful = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const auto p = icon.at(x, y);
        ASSERT_EQ(p[3], 255) << "opaque at " << x << "," << y << " of " << size;
        if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 90) continue;
        ++colourful;
        const float dx = static_cast<float>(x) + 0.5f - centre,
                    dy = static_cast<float>(y) + 0.5f - centre;
        ASSERT_LE(std::sqrt(dx * dx + dy * dy), keep) << x << "," << y << " of " << size;
      }
    EXPECT_GT(colourful, size * size / 20) << "the bricks are there at " << size;
  }
}

TEST(Synth, EveryClipTheSoundControllerPlaysIsShortAudibleAndUnclipped) {
  constexpr int rate = 22050;
  std::set<std::size_t> lengths;
  for (std::string_view name : platform::clipNames()) {
    SCOPED_TRACE(std::string(name));
    const auto s = platform::synthesize(name, rate);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(s.size(), static_cast<std::size_t>(1.5 * rate)); // effects are short
    EXPECT_GT(peak(s), 0.15);
    EXPECT_LE(peak(s), 0.98); // a soft limit, never hard clipping
    EXPECT_LT(std::abs(s.back()), 1200) << "ends without a click";
    lengths.insert(s.size());
  }
  EXPECT_GE(lengths.size(), 12u); // distinct clips, not one reused
}

// The whole sound memory before each band had its song and each brick
// and pickup its voice: the effects and one 19.2 s loop at 44.1 kHz.
constexpr std::size_t kSoundBytesBefore = 2'184'714;

TEST(Synth, EveryBandHasItsOwnLoopOfOverAMinuteThatChainsWithoutAClick) {
  constexpr int rate = 22050;
  std::set<std::vector<std::int16_t>> firstPhrases;
  std::size_t effects = 0, biggestLoop = 0;
  for (std::string_view name : platform::clipNames())
    effects += platform::synthesize(name, 44100).size() * sizeof(std::int16_t);
  for (std::string_view name : engine::clips::MusicLoops) {
    SCOPED_TRACE(std::string(name));
    const platform::MusicLoop loop = platform::synthesizeMusic(name, rate);
    ASSERT_GE(loop.phrases.size(), 2u);
    EXPECT_GE(loop.seconds(), 60.0); // a minute before it comes round
    for (std::size_t i = 1; i < loop.order.size(); ++i)
      EXPECT_NE(loop.order[i], loop.order[i - 1]) << "a phrase twice running at " << i;
    int biggest = 0;
    for (const auto& p : loop.phrases) {
      EXPECT_GT(peak(p), 0.1);
      EXPECT_LE(peak(p), 0.98);
      for (std::size_t i = 1; i < p.size(); ++i)
        biggest = std::max(biggest, std::abs(p[i] - p[i - 1]));
    }
    // Any phrase after any other: the step across is no bigger than those inside.
    for (const auto& a : loop.phrases)
      for (const auto& b : loop.phrases) EXPECT_LE(std::abs(b.front() - a.back()), biggest);
    firstPhrases.insert(loop.phrases[0]);
    biggestLoop = std::max(biggestLoop, loop.bytes());
  }
  EXPECT_EQ(firstPhrases.size(), engine::clips::MusicLoops.size()); // songs, not one reused
  // The device keeps the effects and one loop (made at half its rate).
  const std::size_t now = effects + platform::synthesizeMusic(engine::clips::Music, 22050).bytes();
  EXPECT_LE(effects + biggestLoop, kSoundBytesBefore);
  EXPECT_LE(now, kSoundBytesBefore);
  EXPECT_TRUE(platform::synthesizeMusic("no-such-loop", rate).phrases.empty());
  EXPECT_TRUE(platform::synthesize("no-such-clip", rate).empty());
}

} // namespace
