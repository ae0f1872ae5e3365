// What the compositor's operations cost a pixel, each with the scalar
// reference (path 0) and the SIMD rows (path 1), drawing a 128 x 128 sprite
// of mixed cover into a phone-sized picture; beside them SDL's own
// software blits of the same sprite, plain and tinted and faded, which the
// window drew with before the game drew its frames itself. Read the "px" rate's inverse as ns/px.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "platform/compositor/draw.h"

namespace {

using namespace compositor;

constexpr int kSprite = 128;

Image sprite() {
  // A round sprite: opaque inside, a soft rim, clear corners, as the art is.
  Image img(kSprite, kSprite);
  std::mt19937 rng(1);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      const float dx = x - kSprite / 2.0f, dy = y - kSprite / 2.0f;
      const float d = (dx * dx + dy * dy) / (kSprite * kSprite / 4.0f);
      const auto a = static_cast<std::uint8_t>(d < 0.7f ? 255 : d < 1 ? (1 - d) * 850 : 0);
      img.at(x, y) =
          premultiplied(static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                        static_cast<std::uint8_t>(rng()), a);
    }
  return img;
}

struct Scene {
  Image back{540, 960}, src = sprite();
  Scene() {
    Canvas c = back.canvas();
    fill(c, c.bounds(), c.bounds(), 0xFF203040u);
  }
};

Path pathOf(const benchmark::State& state) { return state.range(0) ? Path::Simd : Path::Scalar; }

void perPixel(benchmark::State& state, double pixels) {
  state.counters["px"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(state.range(0) ? simdName() : "scalar");
}

template <class Draw> void run(benchmark::State& state, double pixels, Draw&& draw) {
  Scene s;
  const Canvas c = s.back.canvas();
  for (auto _ : state) {
    draw(c, s.src.view(), pathOf(state));
    benchmark::ClobberMemory();
  }
  perPixel(state, pixels);
}

constexpr double kPixels = kSprite * kSprite;
const Rect kClip{0, 0, 540, 960};

void BM_CompositorFillOpaque(benchmark::State& state) {
  run(state, kPixels, [](const Canvas& c, const ImageView&, Path p) {
    fill(c, kClip, {100, 100, kSprite, kSprite}, 0xFF405060u, p);
  });
}
void BM_CompositorFillTranslucent(benchmark::State& state) {
  run(state, kPixels, [](const Canvas& c, const ImageView&, Path p) {
    fill(c, kClip, {100, 100, kSprite, kSprite}, 0x80202020u, p);
  });
}
void BM_CompositorCopy(benchmark::State& state) {
  run(state, kPixels,
      [](const Canvas& c, const ImageView& s, Path) { copy(c, kClip, s, 100, 100); });
}
void BM_CompositorBlend(benchmark::State& state) {
  run(state, kPixels,
      [](const Canvas& c, const ImageView& s, Path p) { blend(c, kClip, s, 100, 100, {}, p); });
}
void BM_CompositorBlendFaded(benchmark::State& state) {
  run(state, kPixels, [](const Canvas& c, const ImageView& s, Path p) {
    blend(c, kClip, s, 100, 100, {255, 255, 255, 160}, p);
  });
}
void BM_CompositorBlendTinted(benchmark::State& state) {
  run(state, kPixels, [](const Canvas& c, const ImageView& s, Path p) {
    blend(c, kClip, s, 100, 100, {255, 180, 90, 200}, p);
  });
}
void BM_CompositorAdd(benchmark::State& state) {
  run(state, kPixels,
      [](const Canvas& c, const ImageView& s, Path p) { add(c, kClip, s, 100, 100, 255, p); });
}
void BM_CompositorAddFaded(benchmark::State& state) {
  run(state, kPixels,
      [](const Canvas& c, const ImageView& s, Path p) { add(c, kClip, s, 100, 100, 140, p); });
}
// Stretched 1.5 times: counted in target pixels.
constexpr double kStretched = kSprite * 1.5 * kSprite * 1.5;
void BM_CompositorBlendNearest(benchmark::State& state) {
  run(state, kStretched, [](const Canvas& c, const ImageView& s, Path p) {
    blendScaled(c, kClip, s, {100, 100, kSprite * 1.5f, kSprite * 1.5f}, {255, 255, 255, 200}, {},
                p);
  });
}
void BM_CompositorBlendBilinear(benchmark::State& state) {
  run(state, kStretched, [](const Canvas& c, const ImageView& s, Path p) {
    blendScaled(c, kClip, s, {100, 100, kSprite * 1.5f, kSprite * 1.5f}, {255, 255, 255, 200},
                {Filter::Bilinear}, p);
  });
}
void BM_CompositorAddNearest(benchmark::State& state) {
  run(state, kStretched, [](const Canvas& c, const ImageView& s, Path p) {
    addScaled(c, kClip, s, {100, 100, kSprite * 1.5f, kSprite * 1.5f}, 180, {}, p);
  });
}

BENCHMARK(BM_CompositorFillOpaque)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorFillTranslucent)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorCopy)->Arg(1);
BENCHMARK(BM_CompositorBlend)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorBlendFaded)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorBlendTinted)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorAdd)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorAddFaded)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorBlendNearest)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorBlendBilinear)->Arg(0)->Arg(1);
BENCHMARK(BM_CompositorAddNearest)->Arg(0)->Arg(1);

// A frame of play composed whole at a window size (Arg: height; 9:16): the
// cached layer copied, 140 bricks laid over it (the shake's frames today,
// when the field leaves the layer), three balls, the paddle and two faded
// lights. With the SIMD rows; the "px" rate counts the window's pixels.
void BM_CompositorFrame(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0)), w = h * 9 / 16;
  const float u = static_cast<float>(w) / 540.0f;
  Image layer(w, h), window(w, h);
  {
    Canvas c = layer.canvas();
    fill(c, c.bounds(), c.bounds(), 0xFF0C0E26u);
  }
  auto art = [](int aw, int ah, std::uint32_t rim) {
    Image img(aw, ah);
    Canvas c = img.canvas();
    fill(c, c.bounds(), {1, 1, aw - 2, ah - 2}, 0xFFC04020u);
    fill(c, c.bounds(), {0, 0, aw, 1}, rim);
    fill(c, c.bounds(), {0, ah - 1, aw, 1}, rim);
    return img;
  };
  const Image brick = art(static_cast<int>(48 * u), static_cast<int>(20 * u), 0x80FFFFFFu);
  const Image ball = sprite();
  const Image paddle = art(static_cast<int>(100 * u), static_cast<int>(22 * u), 0xC0FFFFFFu);
  const Rect all{0, 0, w, h};
  const ImageView ballView = ball.view();
  const float ballPx = 22 * u, lightPx = 120 * u;
  for (auto _ : state) {
    const Canvas c = window.canvas();
    copy(c, all, layer.view(), 0, 0);
    for (int row = 0; row < 14; ++row)
      for (int col = 0; col < 10; ++col)
        blend(c, all, brick.view(), static_cast<int>((20 + col * 50) * u),
              static_cast<int>((150 + row * 22) * u), {});
    for (int b = 0; b < 3; ++b)
      blendScaled(c, all, ballView, {(100 + b * 150) * u, 700 * u, ballPx, ballPx}, {},
                  {Filter::Bilinear});
    blend(c, all, paddle.view(), static_cast<int>(220 * u), static_cast<int>(860 * u), {});
    for (int l = 0; l < 2; ++l)
      addScaled(c, all, ballView, {(150 + l * 200) * u, 400 * u, lightPx, lightPx}, 150);
    benchmark::ClobberMemory();
  }
  state.counters["px"] =
      benchmark::Counter(static_cast<double>(w) * h, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(simdName());
}
BENCHMARK(BM_CompositorFrame)->Arg(960)->Arg(1920)->Unit(benchmark::kMicrosecond);

// SDL's software blit of the same sprite into an XRGB surface, as SDL's
// software renderer draws: 0 plain, 1 faded, 2 tinted and faded.
void BM_SdlSoftwareBlit(benchmark::State& state) {
  Scene s;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(s.src.view().pixels), kSprite,
                                         kSprite, 32, kSprite * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, 0x20, 0x30, 0x40));
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  if (state.range(0) >= 1) SDL_SetSurfaceAlphaMod(src, 160);
  if (state.range(0) >= 2) SDL_SetSurfaceColorMod(src, 255, 180, 90);
  for (auto _ : state) {
    SDL_Rect at{100, 100, kSprite, kSprite};
    SDL_BlitSurface(src, nullptr, dst, &at);
    benchmark::ClobberMemory();
  }
  state.counters["px"] = benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(state.range(0) == 0 ? "plain" : state.range(0) == 1 ? "faded" : "tinted, faded");
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlSoftwareBlit)->Arg(0)->Arg(1)->Arg(2);

} // namespace
