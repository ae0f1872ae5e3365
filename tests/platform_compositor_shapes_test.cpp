// The compositor's shapes: they cover the area their outline does, with
// soft edges a pixel wide, in the colours asked for; and the swept dial
// shows only its sector. (Their SIMD and scalar bits and their clipping
// are checked with every other operation in platform_compositor_test.)
#include "platform/compositor/draw.h"
#include "platform/compositor/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace compositor;

// The alpha drawn onto a clear canvas, summed over it, in pixels.
double coveredArea(const Image& img) {
  double sum = 0;
  // Only the alpha byte counts, so colour doesn't matter. A fully covered pixel adds 1 and an edge
  // pixel at alpha 128 adds about 0.5, which is how soft edges still sum to the outline's area.
  for (std::uint32_t p : img.pixels()) sum += static_cast<double>(p >> 24) / 255.0;
  return sum;
}

TEST(CompositorShapes, EachShapeCoversTheAreaOfItsOutline) {
  struct Case {
    std::string name;
    std::function<void(const Canvas&)> draw;
    double area, tolerance;
  };
  const Rgba white{255, 255, 255, 255};
  // Every shape lies wholly inside the 44 by 40 canvas, so clipping takes nothing from its area.
  // The strokes are measured without end caps: the slanted one runs 24 across and 18 down, 30
  // long, and 30 * 4 is 120. Round caps would add about 12.6, far past its tolerance.
  const std::vector<Case> cases = {
      {"square on whole pixels",
       [&](const Canvas& c) {
         roundRect(c, c.bounds(), {4, 5, 20, 10}, 0, 0, white, white);
       },
       200, 0},
      {"square off the pixel grid",
       [&](const Canvas& c) {
         roundRect(c, c.bounds(), {4.5f, 5.25f, 20, 10}, 0, 0, white, white);
       },
       200, 2},
      {"disc", [&](const Canvas& c) { disc(c, c.bounds(), 20.3f, 19.6f, 12, white); }, M_PI * 144,
       144 * 0.02},
      {"pill",
       [&](const Canvas& c) {
         // The box is 30 * 10 = 300. Its four corners together lose a 10 by 10 square less a
         // circle of radius 5, about 21.5, leaving about 278.5.
         roundRect(c, c.bounds(), {3, 10, 30, 10}, 5, 5, white, white);
       },
       300 - (100 - M_PI * 25), 4},
      {"stroke across",
       [&](const Canvas& c) { stroke(c, c.bounds(), 5, 8.5f, 35, 8.5f, 3, white); }, 90, 1},
      {"stroke aslant", [&](const Canvas& c) { stroke(c, c.bounds(), 5, 5, 29, 23, 4, white); },
       30 * 4, 3},
      {"gradient rect",
       [&](const Canvas& c) {
         // Zero tolerance though the edges are off the grid: the rect must come out as ten columns
         // by seven rows of full pixels, with no soft edge.
         gradientRect(c, c.bounds(), {2.2f, 3.4f, 10, 7}, white, white);
       },
       70, 0},
  };
  for (const Case& k : cases) {
    Image img(44, 40);
    k.draw(img.canvas());
    EXPECT_NEAR(coveredArea(img), k.area, k.tolerance) << k.name;
  }
}

TEST(CompositorShapes, ARoundRectIsShadedFromItsTopColourToItsBottomOne) {
  Image img(10, 40);
  roundRect(img.canvas(), img.canvas().bounds(), {0, 0, 10, 40}, 2, 2, {255, 0, 0, 255},
            {0, 0, 255, 255});
  // Column 5 is clear of the rounded corners, so these pixels are opaque and their channels read
  // directly as the shade. Row 20 has its centre at 20.5 of 40, just past halfway, which puts red
  // near 124, inside the allowed 8 around 127.
  const std::uint32_t top = img.at(5, 0), middle = img.at(5, 20), bottom = img.at(5, 39);
  EXPECT_GT((top >> 16) & 0xFF, 240u);
  EXPECT_LT(top & 0xFF, 15u);
  EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 127, 8);
  EXPECT_GT(bottom & 0xFF, 240u);
  // The corners are cut: the very corner pixel is only partly covered.
  EXPECT_LT(img.at(0, 0) >> 24, 200u);
  EXPECT_GT(img.at(0, 0) >> 24, 0u);
}

TEST(CompositorShapes, ASweptDialShowsOnlyItsSectorClockwiseFromStraightUp) {
  Image src(20, 20);
  fill(src.canvas(), src.canvas().bounds(), src.canvas().bounds(), 0xFFFFFFFFu);
  struct Case {
    float amount;
    bool topRight, bottomRight, bottomLeft, topLeft; // quadrants shown
  };
  // Quarter steps put the sector's edge on the line between quadrants, so each quadrant is either
  // all shown or all hidden.
  for (const Case& k : std::vector<Case>{{0.25f, true, false, false, false},
                                         {0.5f, true, true, false, false},
                                         {0.75f, true, true, true, false},
                                         {1.0f, true, true, true, true}}) {
    Image img(20, 20);
    blendSwept(img.canvas(), img.canvas().bounds(), src.view(), {0, 0, 20, 20}, {}, k.amount);
    // Both checks are strict: a pixel with an alpha between 0 and 255 counts as neither shown nor
    // empty and fails either way.
    auto shown = [&](int x, int y) { return (img.at(x, y) >> 24) == 255; };
    auto empty = [&](int x, int y) { return (img.at(x, y) >> 24) == 0; };
    const bool want[4] = {k.topRight, k.bottomRight, k.bottomLeft, k.topLeft};
    // One point per quadrant, in the order of want, each several pixels from the lines through the
    // centre (10, 10) so that a softened sector edge can't reach it.
    const int at[4][2] = {{15, 4}, {15, 15}, {4, 15}, {4, 4}};
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(want[q] ? shown(at[q][0], at[q][1]) : empty(at[q][0], at[q][1]))
          << k.amount << " turn, quadrant " << q;
  }
}

TEST(CompositorTurn, NoTurnOnWholePixelsIsTheWholePixelDrawAndATurnKeepsTheArea) {
  Image src(9, 5);
  // Each source pixel has its own colour, so a picture shifted by a pixel or mirrored can't
  // compare equal.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) src.at(x, y) = premultiplied(x * 20, y * 50, 90, 255);
  Image plain(20, 20), turned(20, 20);
  blend(plain.canvas(), plain.canvas().bounds(), src.view(), 3, 4, {});
  // The picture's centre at (3 + 4.5, 4 + 2.5): the same pixels, unturned.
  blendTurned(turned.canvas(), turned.canvas().bounds(), src.view(), {7.5f, 6.5f, 0, 1, 1}, {});
  EXPECT_EQ(turned.pixels(), plain.pixels());
  // The 9 by 5 picture reaches little more than 5 pixels from its centre, so at (10, 10) it stays
  // on the canvas at any angle and its full area of 45 can be expected.
  for (float degrees : {30.0f, 90.0f, 145.0f}) {
    Image img(20, 20);
    blendTurned(img.canvas(), img.canvas().bounds(), src.view(), {10, 10, degrees, 1, 1}, {});
    EXPECT_NEAR(coveredArea(img), 45, 3) << degrees;
  }
}

} // namespace
