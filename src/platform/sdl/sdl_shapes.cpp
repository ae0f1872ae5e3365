/*
 * Rasterises rounded rects, gradient strips and straight bars through an SDL renderer. The first
 * two go row by row: put gathers a row's pieces in runs_, endRow closes the row, and flush has to
 * end the shape, or leftover runs would be painted with the next one. Bars collect corner points
 * instead and go out as one triangle list. The draw colour is left changed, and soft edges rely on
 * the blend mode already set on the renderer.
 */
#include "platform/sdl/sdl_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// Float arithmetic lets a channel fall without wrapping: 200 to 100 at t 0.25 gives 175. Callers
// clamp t to 0..1, which keeps the result within a byte.
SDL_Color lerp(SDL_Color a, SDL_Color b, float t) {
  auto ch = [t](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// A zero-length vector gives (0, 0), not a division by zero; a stroke whose ends coincide then
// collapses to one point and fill draws nothing.
SDL_FPoint unit(float x, float y) {
  const float len = std::sqrt(x * x + y * y);
  return len > 1e-6f ? SDL_FPoint{x / len, y / len} : SDL_FPoint{0, 0};
}

} // namespace

void ShapeDrawer::add(float x, float y) {
  if (count_ >= kMaxPoints) return;
  // Corners of zero radius would repeat a point: an edge with no direction.
  if (count_ > 0 &&
      std::fabs(points_[count_ - 1].x - x) + std::fabs(points_[count_ - 1].y - y) < 0.01f)
    return;
  points_[count_++] = {x, y};
}

void ShapeDrawer::roundRect(const SDL_FRect& r, float topRadius, float bottomRadius, SDL_Color top,
                            SDL_Color bottom) {
  if (r.w <= 0 || r.h <= 0) return;
  // Radii stop at half the shorter side, so the top and bottom curves cannot overlap.
  const float half = std::min(r.w, r.h) / 2;
  const float rt = std::clamp(topRadius, 0.0f, half), rb = std::clamp(bottomRadius, 0.0f, half);
  const float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
  // How far the outline stands in from the rect's sides at height y.
  auto inset = [&](float y) {
    const float radius = y < y0 + rt ? rt : y > y1 - rb ? rb : 0;
    if (radius <= 0) return 0.0f;
    const float dy = y < y0 + rt ? y0 + rt - y : y - (y1 - rb);
    // With radius 10 and y 2 below the top, dy is 8 and the outline stands in 10 - 6 = 4.
    return radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
  };
  // Pixel rows, each seen at a few heights: its pixels are covered by the
  // share of those heights at which the outline takes them in.
  constexpr int kSub = 4;
  const int first = static_cast<int>(std::floor(y0)), end = static_cast<int>(std::ceil(y1));
  for (int row = first; row < end; ++row) {
    std::array<float, kSub> left{}, right{};
    int inside = 0;
    // Inner becomes the span inside the outline at every sampled height, outer the span reached at
    // any of them.
    float innerL = x0, innerR = x1, outerL = x1, outerR = x0;
    for (int s = 0; s < kSub; ++s) {
      const float y = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) / kSub;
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
    const SDL_Color c = lerp(top, bottom, t);
    auto edge = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        float cover = 0;
        for (int s = 0; s < inside; ++s)
          cover += std::clamp(std::min(static_cast<float>(x) + 1, right[s]) -
                                  std::max(static_cast<float>(x), left[s]),
                              0.0f, 1.0f);
        // Dividing by kSub, not inside, makes a partly filled row fainter: a top edge at 10.5
        // keeps only the samples at 10.625 and 10.875, so half the alpha.
        put({x, row, 1, 1}, c, cover / kSub);
      }
    };
    const int fullL = static_cast<int>(std::ceil(innerL)),
              fullR = static_cast<int>(std::floor(innerR));
    const int edgeL = static_cast<int>(std::floor(outerL)),
              edgeR = static_cast<int>(std::ceil(outerR));
    // With no pixel wholly inside, one pass takes the row; separate left and right passes could
    // blend the same pixel twice.
    if (fullR <= fullL) {
      edge(edgeL, edgeR);
    } else {
      edge(edgeL, fullL);
      put({fullL, row, fullR - fullL, 1}, c, static_cast<float>(inside) / kSub);
      edge(fullR, edgeR);
    }
    endRow();
  }
  flush();
}

void ShapeDrawer::stroke(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color c) {
  const SDL_FPoint d = unit(b.x - a.x, b.y - a.y);
  const float hx = -d.y * width / 2, hy = d.x * width / 2;
  count_ = 0;
  add(a.x + hx, a.y + hy);
  add(b.x + hx, b.y + hy);
  add(b.x - hx, b.y - hy);
  add(a.x - hx, a.y - hy);
  fill(c);
}

void ShapeDrawer::gradientRect(const SDL_FRect& r, SDL_Color top, SDL_Color bottom) {
  if (r.w <= 0 || r.h <= 0) return;
  const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
  const int first = static_cast<int>(std::lround(r.y)),
            end = static_cast<int>(std::lround(r.y + r.h));
  for (int row = first; row < end; ++row) {
    const float t = std::clamp((static_cast<float>(row) + 0.5f - r.y) / r.h, 0.0f, 1.0f);
    // Rows that round to the same colour merge in put: 100 opaque rows whose channels differ by 10
    // need 11 rects.
    put({x0, row, x1 - x0, 1}, lerp(top, bottom, t), 1);
    endRow();
  }
  flush();
}

void ShapeDrawer::put(const SDL_Rect& r, SDL_Color c, float cover) {
  c.a = static_cast<Uint8>(std::lround(static_cast<float>(c.a) * std::clamp(cover, 0.0f, 1.0f)));
  if (c.a == 0 || r.w <= 0) return;
  // The same piece one row down goes into one taller rect.
  if (slot_ < kRuns) {
    // Pieces are matched by their order in the row; a mismatch paints the old run and starts a new
    // one.
    Run& run = runs_[slot_++];
    if (run.live && run.r.x == r.x && run.r.w == r.w && run.r.y + run.r.h == r.y &&
        run.c.r == c.r && run.c.g == c.g && run.c.b == c.b && run.c.a == c.a) {
      ++run.r.h;
      return;
    }
    if (run.live) fillRect(run.r, run.c);
    run = {r, c, true};
    return;
  }
  fillRect(r, c);
}

void ShapeDrawer::endRow() {
  // Pieces this row did not continue are done.
  for (int i = slot_; i < kRuns; ++i)
    if (runs_[i].live) {
      fillRect(runs_[i].r, runs_[i].c);
      runs_[i].live = false;
    }
  slot_ = 0;
}

// Callers have already closed their last row, so slot_ is 0 and this endRow paints every run still
// live.
void ShapeDrawer::flush() {
  endRow();
  for (Run& run : runs_)
    if (run.live) {
      fillRect(run.r, run.c);
      run.live = false;
    }
}

void ShapeDrawer::fillRect(const SDL_Rect& r, SDL_Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &r);
}

void ShapeDrawer::fill(SDL_Color c) {
  const int n = count_;
  if (n < 3) return;
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const SDL_FPoint& p = points_[i];
    const SDL_FPoint& q = points_[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  // The sign of the shoelace sum gives the winding, so normals point outward for either order of
  // points.
  const float side = area > 0 ? 1.0f : -1.0f;
  auto outward = [&](const SDL_FPoint& p, const SDL_FPoint& q) {
    const SDL_FPoint e = unit(q.x - p.x, q.y - p.y);
    return SDL_FPoint{e.y * side, -e.x * side};
  };
  // The edge fades out over a pixel centred on the outline: half inside
  // at full colour, half outside at none.
  SDL_Color clear = c;
  clear.a = 0;
  for (int i = 0; i < n; ++i) {
    const SDL_FPoint& p = points_[i];
    const SDL_FPoint before = outward(points_[(i + n - 1) % n], p);
    const SDL_FPoint after = outward(p, points_[(i + 1) % n]);
    const SDL_FPoint m = unit(before.x + after.x, before.y + after.y);
    // Moving along the bisector m must shift both edges by half a pixel: at a right angle the dot
    // product is 0.707, reach is 0.707, and the corner moves 0.5 on each axis. The 0.25 floor caps
    // reach at 2 pixels on sharp corners.
    const float reach = 0.5f / std::max(m.x * after.x + m.y * after.y, 0.25f);
    verts_[i] = {{p.x - m.x * reach, p.y - m.y * reach}, c, {0, 0}};
    verts_[n + i] = {{p.x + m.x * reach, p.y + m.y * reach}, clear, {0, 0}};
  }
  int k = 0;
  auto triangle = [&](int a, int b, int d) {
    indices_[k++] = a;
    indices_[k++] = b;
    indices_[k++] = d;
  };
  // A fan fills the inner ring, which needs a convex outline; two triangles per edge then form the
  // rim. That is 9n - 6 indices, 66 at eight points, within indices_.
  for (int i = 1; i + 1 < n; ++i) triangle(0, i, i + 1);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    triangle(i, n + i, n + j);
    triangle(i, n + j, j);
  }
  SDL_RenderGeometry(renderer_, nullptr, verts_.data(), 2 * n, indices_.data(), k);
}

} // namespace platform
