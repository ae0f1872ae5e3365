/*
 * Turns shapes into horizontal spans and passes each to fill(), with coverage folded into the
 * colour's alpha. Every shape first cuts its rows to the clip and the canvas, then works out a
 * colour or a coverage for each row. roundRect samples its outline at several heights a row and
 * splits the row into edge pixels and a solid middle, while stroke measures distances from the
 * bar's centre line and merges pixels of equal coverage. Nothing is kept between calls.
 */
#include "platform/compositor/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/compositor/draw.h"

namespace compositor {
namespace {

// `t` must lie in 0..1, as both callers clamp it; beyond that a channel could leave the byte range
// before the cast.
Rgba lerp(Rgba a, Rgba b, float t) {
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// `n` pixels from (x, y) in `c`, `cover` (0..1) of its alpha.
void span(const Canvas& dst, const Rect& clip, int x, int y, int n, Rgba c, float cover,
          Path path) {
  // Coverage scales the alpha before premultiplying, so the colour dims with it: alpha 200 at a
  // cover of 0.25 becomes 50.
  const auto a = static_cast<std::uint8_t>(
      std::lround(static_cast<float>(c.a) * std::clamp(cover, 0.0f, 1.0f)));
  if (a == 0 || n <= 0) return;
  fill(dst, clip, {x, y, n, 1}, premultiplied(c.r, c.g, c.b, a), path);
}

} // namespace

void roundRect(const Canvas& dst, const Rect& clip, const Area& r, float topRadius,
               float bottomRadius, Rgba top, Rgba bottom, Path path) {
  // Written as a negation so that a NaN size is turned away along with zero and negative ones.
  if (!(r.w > 0) || !(r.h > 0)) return;
  const float half = std::min(r.w, r.h) / 2;
  // Held to half the shorter side so that the upper and lower corners cannot overlap: a 40 by 20
  // rect asked for radius 15 gets 10.
  const float rt = std::clamp(topRadius, 0.0f, half), rb = std::clamp(bottomRadius, 0.0f, half);
  const float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
  // How far the outline stands in from the rect's sides at height y.
  auto inset = [&](float y) {
    const float radius = y < y0 + rt ? rt : y > y1 - rb ? rb : 0;
    if (radius <= 0) return 0.0f;
    const float dy = y < y0 + rt ? y0 + rt - y : y - (y1 - rb);
    // Circle equation: with radius 10 and y 4 below the top, dy is 6, the root is 8 and the
    // outline stands in by 2. The max keeps rounding from putting a negative number under the
    // root.
    return radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
  };
  // Pixel rows, each seen at a few heights: its pixels are covered by the
  // share of those heights at which the outline takes them in.
  constexpr int kSub = 4;
  const Rect c = clip.intersect(dst.bounds());
  const int first = std::max(static_cast<int>(std::floor(y0)), c.y);
  const int end = std::min(static_cast<int>(std::ceil(y1)), c.bottom());
  for (int row = first; row < end; ++row) {
    std::array<float, kSub> left{}, right{};
    int inside = 0;
    // The inner pair starts at the full width and narrows to what all samples share; the outer
    // pair starts crossed over and widens to what at least one reaches.
    float innerL = x0, innerR = x1, outerL = x1, outerR = x0;
    for (int s = 0; s < kSub; ++s) {
      const float y = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) / kSub;
      // Heights outside the rect are not stored but still count in the division by kSub, so a row
      // with two of its four samples inside gets half coverage.
      if (y < y0 || y > y1) continue;
      const float d = inset(y);
      left[inside] = x0 + d;
      right[inside] = x1 - d;
      innerL = std::max(innerL, left[inside]);
      innerR = std::min(innerR, right[inside]);
      outerL = std::min(outerL, left[inside]);
      outerR = std::max(outerR, right[inside]);
      ++inside;
    }
    if (inside == 0) continue;
    const float t = std::clamp((static_cast<float>(row) + 0.5f - y0) / r.h, 0.0f, 1.0f);
    const Rgba col = lerp(top, bottom, t);
    auto edge = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        float cover = 0;
        for (int s = 0; s < inside; ++s)
          cover += std::clamp(std::min(static_cast<float>(x) + 1, right[s]) -
                                  std::max(static_cast<float>(x), left[s]),
                              0.0f, 1.0f);
        span(dst, c, x, row, 1, col, cover / kSub, path);
      }
    };
    // Columns wholly inside at every stored height: innerL 3.2 and innerR 9.7 give columns 4 to 8.
    const int fullL = static_cast<int>(std::ceil(innerL)),
              fullR = static_cast<int>(std::floor(innerR));
    // Bounded to a pixel beyond the clip, so a shape far wider than the canvas does not walk
    // columns nobody sees.
    const int edgeL = std::max(static_cast<int>(std::floor(outerL)), c.x - 1),
              edgeR = std::min(static_cast<int>(std::ceil(outerR)), c.right() + 1);
    if (fullR <= fullL) {
      edge(edgeL, edgeR);
    } else {
      edge(edgeL, std::min(fullL, edgeR));
      span(dst, c, fullL, row, fullR - fullL, col, static_cast<float>(inside) / kSub, path);
      edge(std::max(fullR, edgeL), edgeR);
    }
  }
}

void stroke(const Canvas& dst, const Rect& clip, float ax, float ay, float bx, float by,
            float width, Rgba col, Path path) {
  const float dx = bx - ax, dy = by - ay;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Too short a bar has no direction, and dividing by its length would blow up.
  if (len < 1e-6f || !(width > 0)) return;
  const float ux = dx / len, uy = dy / len;
  const float mx = (ax + bx) / 2, my = (ay + by) / 2;
  const float halfLen = len / 2, halfW = width / 2;
  // The box it can touch, a pixel of soft edge around it.
  const float ex = std::fabs(ux) * halfLen + std::fabs(uy) * halfW + 1;
  // Half the height of the tilted bar's box: a level bar 10 long and 2 wide gives ex = 6 and ey =
  // 2, soft edge included.
  const float ey = std::fabs(uy) * halfLen + std::fabs(ux) * halfW + 1;
  const Rect c = clip.intersect(dst.bounds());
  const int x0 = std::max(c.x, static_cast<int>(std::floor(mx - ex)));
  const int x1 = std::min(c.right(), static_cast<int>(std::ceil(mx + ex)));
  const int y0 = std::max(c.y, static_cast<int>(std::floor(my - ey)));
  const int y1 = std::min(c.bottom(), static_cast<int>(std::ceil(my + ey)));
  for (int y = y0; y < y1; ++y) {
    // Runs of equal coverage go into one fill.
    int runStart = x0;
    // No coverage equals -1, so the first pixel opens a run, and the check for more than 0 keeps
    // this empty one from being drawn.
    float runCover = -1;
    // One step past the end, where the last run is flushed.
    for (int x = x0; x <= x1; ++x) {
      float cover = 0;
      if (x < x1) {
        const float px = static_cast<float>(x) + 0.5f - mx, py = static_cast<float>(y) + 0.5f - my;
        const float along = std::fabs(px * ux + py * uy), across = std::fabs(-px * uy + py * ux);
        // Falls from 1 to 0 over one pixel: with halfW 1, a pixel centre 0.5 across counts fully,
        // 1 counts half and 1.5 not at all.
        cover = std::clamp(halfLen + 0.5f - along, 0.0f, 1.0f) *
                std::clamp(halfW + 0.5f - across, 0.0f, 1.0f);
        // Rounded to 255 steps so that tiny float differences do not break up a run.
        cover = std::round(cover * 255) / 255;
      }
      if (x == x1 || cover != runCover) {
        if (runCover > 0) span(dst, c, runStart, y, x - runStart, col, runCover, path);
        runStart = x;
        runCover = cover;
      }
    }
  }
}

void gradientRect(const Canvas& dst, const Rect& clip, const Area& r, Rgba top, Rgba bottom,
                  Path path) {
  if (!(r.w > 0) || !(r.h > 0)) return;
  // Both edges are rounded, not the width, so strips that share an edge meet without a gap or
  // overlap.
  const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
  const Rect c = clip.intersect(dst.bounds());
  const int first = std::max(static_cast<int>(std::lround(r.y)), c.y);
  const int end = std::min(static_cast<int>(std::lround(r.y + r.h)), c.bottom());
  for (int row = first; row < end; ++row) {
    const float t = std::clamp((static_cast<float>(row) + 0.5f - r.y) / r.h, 0.0f, 1.0f);
    span(dst, c, x0, row, x1 - x0, lerp(top, bottom, t), 1, path);
  }
}

} // namespace compositor
