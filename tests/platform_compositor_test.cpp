// The compositor's kernels: exact byte arithmetic, what each operation puts
// on the pixels, that nothing lands outside the clip, and that the SIMD
// rows give the scalar reference's bits on every path and row length.
#include "platform/compositor/draw.h"
#include "platform/compositor/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace compositor;

// Opaque, with three different channel values, so that swapped channels show. The expected results
// in the single-pixel test are worked out over this colour.
constexpr std::uint32_t kSentinel = 0xFF102030u;

Image filled(int w, int h, std::uint32_t p) {
  Image img(w, h);
  Canvas c = img.canvas();
  // The scalar path prepares the background, so a fault in the SIMD fill can't spoil the starting
  // picture of another check.
  fill(c, c.bounds(), c.bounds(), p, Path::Scalar);
  return img;
}

// Premultiplied pixels of every kind: clear, opaque, in between, and light
// kept with a low alpha (colour above alpha), as the glow art has.
Image noise(int w, int h, unsigned seed) {
  // The standard fixes the sequence mt19937 gives for a seed, so a failing picture comes out the
  // same on every run and platform.
  std::mt19937 rng(seed);
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t kind = rng() % 5, r = rng() & 0xFF, g = rng() & 0xFF, b = rng() & 0xFF;
      // Kind 0 is clear and kind 1 opaque, so the two extreme alphas turn up often instead of
      // about once in 256 pixels each.
      const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() & 0xFF;
      // Kind 4 skips the premultiplying and cuts alpha to at most 31 while the colours still reach
      // 255, so sums can pass 255 and have to saturate alike on both paths.
      img.at(x, y) =
          kind == 4 ? pixel(a / 8, r, g, b)
                    : premultiplied(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));
    }
  return img;
}

TEST(CompositorMath, ProductsOverTwoHundredFiftyFiveRoundToNearestForEveryPairOfBytes) {
  // All 65536 pairs are tried. The expected value has no ties to settle: 255 is odd, so a * b /
  // 255 never ends in exactly one half.
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t b = 0; b < 256; ++b)
      ASSERT_EQ(mul255(a, b), static_cast<std::uint32_t>(std::lround(a * b / 255.0)))
          << a << " * " << b;
  // Green is 128 * 128 / 255 = 64.25, which rounds to 0x40, while full red becomes the alpha
  // itself, 0x80.
  EXPECT_EQ(premultiplied(255, 128, 0, 128), 0x80804000u);
}

TEST(Compositor, EachOperationPutsTheExpectedPixels) {
  const Image half = filled(1, 1, 0x80800000u);  // red at half cover
  const Image solid = filled(1, 1, 0xFF00FF00u); // opaque green
  struct Case {
    std::string name;
    std::function<void(const Canvas&, Path)> draw;
    std::uint32_t expected;
  };
  const Rect all{0, 0, 1, 1};
  // Expected values are worked over kSentinel. For half over, the background keeps 127/255 of
  // itself: 0x10, 0x20 and 0x30 become 0x08, 0x10 and 0x18, and the source's 0x80 makes red 0x88.
  // Added light leaves alpha alone: green 0x20 + 0xFF stops at 0xFF, and the faded red 128 * 128 /
  // 255 = 64 lifts 0x10 to 0x50.
  const std::vector<Case> cases = {
      {"opaque over copies",
       [&](const Canvas& c, Path p) { blend(c, all, solid.view(), 0, 0, {}, p); }, 0xFF00FF00u},
      {"half over keeps half",
       [&](const Canvas& c, Path p) { blend(c, all, half.view(), 0, 0, {}, p); }, 0xFF881018u},
      {"faded to half",
       [&](const Canvas& c, Path p) {
         // The fade scales colour and alpha together: opaque green becomes green 128 at alpha 128,
         // and 128 + 16 from the background gives 0x90.
         blend(c, all, solid.view(), 0, 0, {255, 255, 255, 128}, p);
       },
       0xFF089018u},
      {"tinted keeps alpha",
       [&](const Canvas& c, Path p) {
         // The tint scales only green, to 0x80. Alpha stays 255, so none of the background comes
         // through.
         blend(c, all, solid.view(), 0, 0, {255, 128, 255, 255}, p);
       },
       0xFF008000u},
      {"invisible paint",
       [&](const Canvas& c, Path p) {
         blend(c, all, solid.view(), 0, 0, {255, 255, 255, 0}, p);
       },
       kSentinel},
      {"light saturates", [&](const Canvas& c, Path p) { add(c, all, solid.view(), 0, 0, 255, p); },
       0xFF10FF30u},
      {"faded light", [&](const Canvas& c, Path p) { add(c, all, half.view(), 0, 0, 128, p); },
       0xFF502030u},
      {"translucent fill", [&](const Canvas& c, Path p) { fill(c, all, all, 0x80800000u, p); },
       0xFF881018u},
      {"copy replaces", [&](const Canvas& c, Path) { copy(c, all, half.view(), 0, 0); },
       0x80800000u},
  };
  for (const Case& k : cases)
    for (Path path : {Path::Scalar, Path::Simd}) {
      // A new background for each path, as a second blend over the first one's result would give
      // other values.
      Image dst = filled(1, 1, kSentinel);
      k.draw(dst.canvas(), path);
      EXPECT_EQ(dst.at(0, 0), k.expected)
          << k.name << " on " << (path == Path::Simd ? simdName() : "scalar");
    }
}

// Every operation, drawn with one path, most of them partly off the canvas.
using Op = std::function<void(const Canvas&, const Rect&, const ImageView&, Path)>;
struct NamedOp {
  std::string name;
  Op op;
};

std::vector<NamedOp> operations() {
  // The first paint changes colour and alpha, the second only alpha, so tinting and plain fading
  // are both exercised.
  const Paint tinted{200, 90, 255, 180}, faded{255, 255, 255, 77};
  // Where a draw starts at -1, a source one pixel wide goes to 0 instead: at -1 it would lie
  // wholly off the canvas and fail the checks that every operation draws something.
  return {
      {"fill",
       [](auto& c, auto& clip, auto&, Path p) {
         fill(c, clip, {-3, 1, 400, 5}, 0x7F203040u, p);
       }},
      {"opaque fill",
       [](auto& c, auto& clip, auto&, Path p) {
         fill(c, clip, {2, -2, 9, 40}, 0xFF0000FFu, p);
       }},
      {"copy", [](auto& c, auto& clip, auto& s, Path) { copy(c, clip, s, s.w > 1 ? -1 : 0, 2); }},
      {"blend",
       [](auto& c, auto& clip, auto& s, Path p) { blend(c, clip, s, s.w > 1 ? -1 : 0, 2, {}, p); }},
      {"blend tinted",
       [=](auto& c, auto& clip, auto& s, Path p) { blend(c, clip, s, 3, -1, tinted, p); }},
      {"blend faded",
       [=](auto& c, auto& clip, auto& s, Path p) { blend(c, clip, s, 1, 1, faded, p); }},
      {"add", [](auto& c, auto& clip, auto& s, Path p) { add(c, clip, s, 0, 0, 255, p); }},
      {"add faded", [](auto& c, auto& clip, auto& s, Path p) { add(c, clip, s, 0, 3, 99, p); }},
      {"nearest stretched",
       [=](auto& c, auto& clip, auto& s, Path p) {
         blendScaled(c, clip, s, {-0.3f, 0.7f, s.w * 1.7f, s.h * 0.6f}, tinted, {}, p);
       }},
      {"bilinear stretched, flipped",
       [=](auto& c, auto& clip, auto& s, Path p) {
         blendScaled(c, clip, s, {1.25f, -2.5f, s.w * 2.3f, s.h * 1.9f}, faded,
                     {Filter::Bilinear, {true, true}}, p);
       }},
      {"light stretched",
       [](auto& c, auto& clip, auto& s, Path p) {
         // At width 1 the span is [0.5, 0.95), which still holds the centre of column 0, so even
         // the narrowest source leaves a pixel to compare.
         addScaled(c, clip, s, {0.5f, 0.5f, s.w * 0.45f, s.h * 3.1f}, 140, {Filter::Bilinear}, p);
       }},
      {"light nearest",
       [](auto& c, auto& clip, auto& s, Path p) {
         addScaled(c, clip, s, {-1.0f, 0, s.w * 3.0f, s.h * 1.0f}, 255, {Filter::Nearest, {true}},
                   p);
       }},
      {"light tinted", [=](auto& c, auto& clip, auto& s,
                           Path) { addTinted(c, clip, s, s.w > 1 ? -1 : 0, 1, tinted); }},
      {"swept dial",
       [=](auto& c, auto& clip, auto& s, Path p) {
         // The added 4 keeps the dial several pixels wide for narrow sources, and 0.9 of a turn
         // leaves a sector cut out.
         blendSwept(c, clip, s, {-0.5f, -1.0f, s.w * 1.3f + 4, s.h * 1.5f}, tinted, 0.9f, p);
       }},
      {"turned",
       [=](auto& c, auto& clip, auto& s, Path p) {
         blendTurned(c, clip, s, {3.3f, 4.1f, 37, 1.1f, 0.8f}, tinted, p);
       }},
      {"light turned",
       [](auto& c, auto& clip, auto& s, Path p) {
         addTurned(c, clip, s, {2.5f, 3.5f, -120, 1, 1}, 200, p);
       }},
      {"round rect",
       [](auto& c, auto& clip, auto& s, Path p) {
         roundRect(c, clip, {-0.6f, 0.3f, s.w + 2.4f, 7.5f}, 3.2f, 1.5f, {200, 40, 90, 230},
                   {20, 200, 90, 120}, p);
       }},
      {"disc",
       [](auto& c, auto& clip, auto&, Path p) {
         disc(c, clip, 4.3f, 3.6f, 3.9f, {90, 90, 250}, p);
       }},
      {"stroke",
       [](auto& c, auto& clip, auto& s, Path p) {
         stroke(c, clip, -1, 1, static_cast<float>(s.w) + 5, 6.5f, 2.3f, {250, 250, 40, 200}, p);
       }},
      {"gradient rect",
       [](auto& c, auto& clip, auto& s, Path p) {
         gradientRect(c, clip, {1.4f, -0.5f, static_cast<float>(s.w) + 3, 8}, {0, 0, 0, 255},
                      {255, 255, 255, 100}, p);
       }},
  };
}

TEST(Compositor, SimdRowsGiveTheScalarReferencesBitsOnEveryPathAndRowLength) {
  // Widths around the four-pixel lanes, and past the stretch's 256-pixel runs.
  for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 300, 613})
    for (const NamedOp& op : operations()) {
      const Image src = noise(w, 6, static_cast<unsigned>(w));
      // The background's seed is offset by 1000, so that source and background are different
      // noise.
      const Image back = noise(w + 7, 9, 1000u + static_cast<unsigned>(w));
      Image scalar = back, simd = back;
      const Rect clip{0, 0, w + 7, 9};
      op.op(scalar.canvas(), clip, src.view(), Path::Scalar);
      op.op(simd.canvas(), clip, src.view(), Path::Simd);
      ASSERT_EQ(scalar.pixels(), simd.pixels())
          << op.name << ", " << w << " px wide, " << simdName();
      // Two untouched pictures would also be equal, so this makes sure that the operation changed
      // something.
      EXPECT_NE(scalar.pixels(), back.pixels()) << op.name << " drew nothing, " << w << " px";
    }
}

TEST(Compositor, DrawsNothingOutsideTheClipOrTheCanvas) {
  const Image src = noise(13, 11, 7);
  const Rect clip{3, 2, 6, 4};
  for (const NamedOp& op : operations())
    for (Path path : {Path::Scalar, Path::Simd}) {
      // The canvas is a window into a bigger buffer: rows past its width
      // and the rows below it must stay untouched too.
      Image buffer = filled(20, 12, kSentinel);
      // The canvas is 12 by 8 with a row stride of 20. A write one pixel past its right edge lands
      // in the buffer, where the scan below finds it, and not in foreign memory.
      const Canvas c{buffer.canvas().pixels, 12, 8, 20};
      op.op(c, clip, src.view(), path);
      bool inside = false;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
          const bool clipped = x >= clip.x && x < clip.right() && y >= clip.y && y < clip.bottom();
          if (clipped)
            inside |= buffer.at(x, y) != kSentinel;
          else
            ASSERT_EQ(buffer.at(x, y), kSentinel) << op.name << " at " << x << "," << y;
        }
      EXPECT_TRUE(inside) << op.name << " drew nothing in the clip";
    }
}

TEST(Compositor, StretchedDrawsSampleByPixelCentres) {
  // Two columns: black and white, opaque.
  Image src(2, 1);
  src.at(0, 0) = 0xFF000000u;
  src.at(1, 0) = 0xFFFFFFFFu;
  const Rect all{0, 0, 8, 1};
  auto row = [](const Image& img) {
    // The pictures are grey, so the blue byte alone stands for the shade.
    std::vector<std::uint32_t> out;
    for (int x = 0; x < img.width(); ++x) out.push_back(img.at(x, 0) & 0xFFu);
    return out;
  };
  // Each source column spans four pixels. Pixel 3 samples at 3.5 / 4 = 0.875, in the black column,
  // and pixel 4 at 1.125, in the white one.
  Image nearest = filled(8, 1, 0xFF808080u);
  blendScaled(nearest.canvas(), all, src.view(), {0, 0, 8, 1}, {});
  EXPECT_EQ(row(nearest), (std::vector<std::uint32_t>{0, 0, 0, 0, 255, 255, 255, 255}));
  // Centres at 0.5 and 1.5 lie in [0.4, 2.4): two pixels, the rest stays.
  Image narrow = filled(8, 1, 0xFF808080u);
  blendScaled(narrow.canvas(), all, src.view(), {0.4f, 0, 2, 1}, {});
  EXPECT_EQ(row(narrow), (std::vector<std::uint32_t>{0, 255, 128, 128, 128, 128, 128, 128}));
  Image flipped = filled(8, 1, 0xFF808080u);
  blendScaled(flipped.canvas(), all, src.view(), {0, 0, 8, 1}, {}, {Filter::Nearest, {true}});
  EXPECT_EQ(row(flipped), (std::vector<std::uint32_t>{255, 255, 255, 255, 0, 0, 0, 0}));
  // Bilinear: flat at the clamped edges, rising between the two centres.
  Image smooth = filled(8, 1, 0xFF808080u);
  // Pixel 2 samples at 2.5 / 4 - 0.5 = 0.125 of the way from black to white, 31.9, and the
  // expected 31 shows that the fraction is dropped. Pixels 0 and 1 fall before the first centre
  // and are held at black.
  blendScaled(smooth.canvas(), all, src.view(), {0, 0, 8, 1}, {}, {Filter::Bilinear});
  EXPECT_EQ(row(smooth), (std::vector<std::uint32_t>{0, 0, 31, 95, 159, 223, 255, 255}));
}

TEST(Compositor, AStretchOfScaleOneIsTheWholePixelDraw) {
  const Image src = noise(37, 5, 3);
  const Image back = noise(40, 8, 4);
  // At scale one each sample falls on a source pixel's centre, so bilinear has nothing to mix and
  // must match the whole-pixel draw bit for bit, as nearest does.
  for (Filter filter : {Filter::Nearest, Filter::Bilinear}) {
    Image whole = back, stretched = back, light = back, lightStretched = back;
    const Rect clip{0, 0, 40, 8};
    blend(whole.canvas(), clip, src.view(), 2, 1, {255, 200, 100, 220});
    // The target rect has the source's own size, 37 by 5, at whole coordinates. Another size or a
    // fractional origin would sample off the centres and break the equality.
    blendScaled(stretched.canvas(), clip, src.view(), {2, 1, 37, 5}, {255, 200, 100, 220},
                {filter});
    EXPECT_EQ(whole.pixels(), stretched.pixels());
    add(light.canvas(), clip, src.view(), 2, 1, 170);
    addScaled(lightStretched.canvas(), clip, src.view(), {2, 1, 37, 5}, 170, {filter});
    EXPECT_EQ(light.pixels(), lightStretched.pixels());
  }
}

} // namespace
