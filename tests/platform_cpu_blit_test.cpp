// The CPU's own additive blit: what it adds, faded and stretched, where it
// may draw, and the surfaces it leaves to SDL.
#include "platform/sdl/cpu_blit.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using platform::addOnto;
using platform::CpuImage;

struct Surface {
  explicit Surface(Uint32 format = SDL_PIXELFORMAT_RGB888)
      : s(SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, format)) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 20, 30));
  }
  ~Surface() { SDL_FreeSurface(s); }
  std::array<int, 3> rgb(int x, int y) const {
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
    return {r, g, b};
  }
  SDL_Surface* s;
};

// A 2 x 2 light: bright orange, half-covered blue, nothing, white.
const std::vector<std::uint32_t> kLight = {0xFFFF8000u, 0x80000080u, 0x00000000u, 0xFFFFFFFFu};
const CpuImage kImage{kLight.data(), 2, 2};
const SDL_Rect kAll{0, 0, 16, 8};

TEST(CpuBlit, AddsPremultipliedLightSaturatingAndFadedByAlpha) {
  Surface full, half;
  ASSERT_TRUE(addOnto(full.s, kAll, kImage, {0, 0, 2, 2}, 255));
  EXPECT_EQ(full.rgb(0, 0), (std::array<int, 3>{255, 148, 30}));
  EXPECT_EQ(full.rgb(1, 0), (std::array<int, 3>{10, 20, 158}));
  EXPECT_EQ(full.rgb(0, 1), (std::array<int, 3>{10, 20, 30})); // adds nothing
  EXPECT_EQ(full.rgb(1, 1), (std::array<int, 3>{255, 255, 255}));
  ASSERT_TRUE(addOnto(half.s, kAll, kImage, {0, 0, 2, 2}, 128));
  EXPECT_EQ(half.rgb(0, 0), (std::array<int, 3>{138, 84, 30}));
  EXPECT_EQ(half.rgb(2, 0), (std::array<int, 3>{10, 20, 30})); // past the light
}

TEST(CpuBlit, StretchesByTheNearestPixelAndStaysInsideTheClip) {
  Surface s;
  // 2 x 2 stretched over 8 x 4 from (4, 2); the clip cuts off its left half.
  ASSERT_TRUE(addOnto(s.s, {8, 0, 8, 8}, kImage, {4, 2, 8, 4}, 255));
  EXPECT_EQ(s.rgb(7, 2), (std::array<int, 3>{10, 20, 30}));     // clipped away
  EXPECT_EQ(s.rgb(9, 2), (std::array<int, 3>{10, 20, 158}));    // the blue quarter
  EXPECT_EQ(s.rgb(11, 5), (std::array<int, 3>{255, 255, 255})); // the white quarter
  EXPECT_EQ(s.rgb(9, 6), (std::array<int, 3>{10, 20, 30}));     // below it
  // Many pixels a row (the four-at-a-time path and its tail).
  Surface wide;
  ASSERT_TRUE(addOnto(wide.s, kAll, kImage, {0, 0, 16, 8}, 255));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(wide.rgb(x, 0), (std::array<int, 3>{255, 148, 30})) << x;
  for (int x = 8; x < 16; ++x) EXPECT_EQ(wide.rgb(x, 7), (std::array<int, 3>{255, 255, 255})) << x;
}

TEST(CpuBlit, LeavesOtherPixelFormatsToTheRenderer) {
  Surface abgr(SDL_PIXELFORMAT_ABGR8888);
  EXPECT_FALSE(addOnto(abgr.s, kAll, kImage, {0, 0, 2, 2}, 255));
  EXPECT_EQ(abgr.rgb(0, 0), (std::array<int, 3>{10, 20, 30}));
}

} // namespace
