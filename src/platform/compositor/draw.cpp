/*
 * Draws by clipping to a target rect and handing rows of pixels to the kernels that rows(path)
 * returns; copy uses memcpy instead, and addTinted works pixel by pixel. The 1:1 draws pass source
 * rows straight on. Stretched and turned draws go through two templates, which sample up to 256
 * pixels at a time into a buffer and call back with the target row, the samples and their count.
 * Source positions there are 16.16 fixed-point: the high part picks the pixel, and the top 8 bits
 * of the fraction are the bilinear weight.
 */
#include "platform/compositor/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace compositor {
namespace {

// Where a 1:1 draw of `src` at (x, y) lands: the target rect and the source
// pixel of its top-left corner.
struct Placement {
  Rect to;
  int sx = 0, sy = 0;
};

// What clipping cuts off the left or top is skipped in the source too: drawn at x = -3 on an
// unclipped canvas, to.x is 0 and sx is 3. With nothing left to draw, the rect has no height and
// the callers' row loops do not run.
Placement place(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y) {
  const Rect to = clip.intersect(dst.bounds()).intersect({x, y, src.w, src.h});
  return {to, to.x - x, to.y - y};
}

// The target pixels whose centres lie in [a, a + len).
void centreSpan(float a, float len, int lo, int hi, int& from, int& to) {
  // Pixel p has its centre at p + 0.5, hence the half taken off. With a = 1.5 and len = 2 the span
  // is 1 up to but not including 3. As the end is exclusive, two areas that share an edge do not
  // both draw the pixels along it.
  from = std::max(lo, static_cast<int>(std::ceil(a - 0.5f)));
  to = std::min(hi, static_cast<int>(std::ceil(a + len - 0.5f)));
}

// A source coordinate in 16.16, for target pixel centres along one axis.
struct Axis {
  std::int64_t start = 0, step = 0;
  int size = 0;
  bool flip = false;
};

// `first` is the first pixel left after clipping and `at` the area's own start, so clipping does
// not shift the picture. A bilinear sample lies between pixel centres, hence the half pixel less.
// Stretching 4 pixels over 8 from 0 gives k = 0.5 and u = 0.25, or -0.25 for bilinear, which
// floors to index -1 and is clamped later.
Axis axis(int first, float at, float len, int size, bool flip, Filter filter) {
  const double k = static_cast<double>(size) / len;
  double u = (static_cast<double>(first) + 0.5 - at) * k;
  if (filter == Filter::Bilinear) u -= 0.5;
  return {static_cast<std::int64_t>(std::floor(u * 65536.0)),
          static_cast<std::int64_t>(std::llround(k * 65536.0)), size, flip};
}

// The size must be at least 1, which stretched ensures by turning empty sources away. The mirror
// comes after the clamp, so an index past the end still lands on an edge: for size 4, index 5
// becomes 3, or 0 when flipped.
int clampIndex(std::int64_t i, const Axis& a) {
  const int c = static_cast<int>(std::clamp<std::int64_t>(i, 0, a.size - 1));
  return a.flip ? a.size - 1 - c : c;
}

constexpr int kChunk = 256;
using Samples = std::array<std::uint32_t, kChunk>;

// Where the target columns of one run sample the source: the same for
// every row of the run, so found once.
struct Columns {
  std::array<int, kChunk> c0, c1;
  std::array<std::uint32_t, kChunk> fx;

  void find(const Axis& ax, int i, int n, Filter filter) {
    std::int64_t u = ax.start + ax.step * i;
    for (int k = 0; k < n; ++k, u += ax.step) {
      const std::int64_t ux = u >> 16;
      // Nearest leaves c1 and fx unset, so sampleRow must be given the same filter as this call.
      if (filter == Filter::Nearest) {
        c0[k] = clampIndex(ux, ax);
        continue;
      }
      // The two neighbours are clamped separately: at an edge both name the same pixel and the
      // weight no longer matters. When flipped both are mirrored, so fx still belongs to c1.
      c0[k] = clampIndex(ux, ax);
      c1[k] = clampIndex(ux + 1, ax);
      fx[k] = static_cast<std::uint32_t>((u >> 8) & 0xFF);
    }
  }
};

// Samples `n` source pixels at the found columns, of row `v`.
void sampleRow(const Rows& k, const ImageView& src, const Axis& ay, const Columns& cols,
               std::int64_t v, int n, Filter filter, Samples& out) {
  if (filter == Filter::Nearest) {
    const std::uint32_t* row = src.row(clampIndex(v >> 16, ay));
    for (int k = 0; k < n; ++k) out[k] = row[cols.c0[k]];
    return;
  }
  const std::int64_t vy = v >> 16;
  const std::uint32_t fy = static_cast<std::uint32_t>((v >> 8) & 0xFF);
  // Past the top or bottom both rows are the same one, which repeats the edge.
  const std::uint32_t* r0 = src.row(clampIndex(vy, ay));
  const std::uint32_t* r1 = src.row(clampIndex(vy + 1, ay));
  k.bilinear(out.data(), r0, r1, cols.c0.data(), cols.c1.data(), cols.fx.data(), fy, n);
}

// Calls `draw(row, samples, n)` for every stretched run of the target
// (a run of columns at a time, down all rows: each pixel is drawn alone,
// so the order changes nothing).
template <class Draw>
void stretched(const Rows& k, const Canvas& dst, const Rect& clip, const ImageView& src,
               const Area& where, const Stretch& how, Draw&& draw) {
  // Written as !(w > 0) so that a NaN size is turned away as well as zero and negative ones.
  if (src.empty() || !(where.w > 0) || !(where.h > 0)) return;
  const Rect c = clip.intersect(dst.bounds());
  int x0, x1, y0, y1;
  centreSpan(where.x, where.w, c.x, c.right(), x0, x1);
  centreSpan(where.y, where.h, c.y, c.bottom(), y0, y1);
  if (x1 <= x0 || y1 <= y0) return;
  const Axis ax = axis(x0, where.x, where.w, src.w, how.flip.x, how.filter);
  const Axis ay = axis(y0, where.y, where.h, src.h, how.flip.y, how.filter);
  Samples samples;
  Columns cols;
  // Columns are found once per run and reused down the rows, which is why the outer loop goes over
  // x.
  for (int x = x0; x < x1; x += kChunk) {
    const int n = std::min(kChunk, x1 - x);
    cols.find(ax, x - x0, n, how.filter);
    for (int y = y0; y < y1; ++y) {
      // Computed from y rather than stepped along, since the rows start over for each run of
      // columns.
      const std::int64_t v = ay.start + ay.step * (y - y0);
      sampleRow(k, src, ay, cols, v, n, how.filter, samples);
      draw(dst.row(y) + x, samples.data(), n);
    }
  }
}

} // namespace

void fill(const Canvas& dst, const Rect& clip, const Rect& where, std::uint32_t color, Path path) {
  const Rect to = clip.intersect(dst.bounds()).intersect(where);
  // A premultiplied 0 is fully transparent and would change nothing.
  if (to.empty() || color == 0) return;
  const Rows& k = rows(path);
  for (int y = to.y; y < to.bottom(); ++y) k.fill(dst.row(y) + to.x, to.w, color);
}

void copy(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y) {
  if (src.empty()) return;
  const Placement p = place(dst, clip, src, x, y);
  // memcpy needs memory that does not overlap, so `src` must not view the same pixels this draw
  // writes.
  for (int r = 0; r < p.to.h; ++r)
    std::memcpy(dst.row(p.to.y + r) + p.to.x, src.row(p.sy + r) + p.sx,
                static_cast<std::size_t>(p.to.w) * sizeof(std::uint32_t));
}

void blend(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y, Paint paint,
           Path path) {
  if (src.empty() || paint.invisible()) return;
  const Placement p = place(dst, clip, src, x, y);
  const Rows& k = rows(path);
  // The paint is the same for the whole draw, so its factors are worked out once, outside the row
  // loop.
  const std::uint32_t factors = paint.factors();
  const bool plain = paint.plain();
  for (int r = 0; r < p.to.h; ++r)
    k.over(dst.row(p.to.y + r) + p.to.x, src.row(p.sy + r) + p.sx, p.to.w, factors, plain);
}

void add(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y, std::uint8_t fade,
         Path path) {
  if (src.empty() || fade == 0) return;
  const Placement p = place(dst, clip, src, x, y);
  const Rows& k = rows(path);
  for (int r = 0; r < p.to.h; ++r)
    k.add(dst.row(p.to.y + r) + p.to.x, src.row(p.sy + r) + p.sx, p.to.w, fade);
}

void blendScaled(const Canvas& dst, const Rect& clip, const ImageView& src, const Area& where,
                 Paint paint, Stretch how, Path path) {
  if (paint.invisible()) return;
  const Rows& k = rows(path);
  const std::uint32_t factors = paint.factors();
  const bool plain = paint.plain();
  stretched(k, dst, clip, src, where, how, [&](std::uint32_t* d, const std::uint32_t* s, int n) {
    k.over(d, s, n, factors, plain);
  });
}

void addScaled(const Canvas& dst, const Rect& clip, const ImageView& src, const Area& where,
               std::uint8_t fade, Stretch how, Path path) {
  if (fade == 0) return;
  const Rows& k = rows(path);
  stretched(k, dst, clip, src, where, how,
            [&](std::uint32_t* d, const std::uint32_t* s, int n) { k.add(d, s, n, fade); });
}

void addTinted(const Canvas& dst, const Rect& clip, const ImageView& src, int x, int y,
               Paint paint) {
  if (src.empty() || paint.invisible()) return;
  const Placement p = place(dst, clip, src, x, y);
  // Here k holds the paint's factors, not the row kernels as in the other draws.
  const std::uint32_t k = paint.factors();
  for (int r = 0; r < p.to.h; ++r) {
    std::uint32_t* d = dst.row(p.to.y + r) + p.to.x;
    const std::uint32_t* s = src.row(p.sy + r) + p.sx;
    for (int i = 0; i < p.to.w; ++i) d[i] = addSaturated(modulate(s[i], k), d[i]);
  }
}

void blendSwept(const Canvas& dst, const Rect& clip, const ImageView& src, const Area& where,
                Paint paint, float amount, Path path) {
  // The negated test also turns away a NaN amount.
  if (paint.invisible() || !(amount > 0)) return;
  // A full turn takes the plain path: the mask below would see its start and end edges meet at
  // straight up and leave a half-covered seam there.
  if (amount >= 1) {
    blendScaled(dst, clip, src, where, paint, {Filter::Bilinear, {}}, path);
    return;
  }
  const Rows& k = rows(path);
  const std::uint32_t factors = paint.factors();
  const float cx = where.x + where.w / 2, cy = where.y + where.h / 2;
  constexpr float kTurn = 6.2831853f;
  const float end = amount * kTurn;
  int row = -1, col = 0;
  const Canvas& c = dst;
  stretched(k, dst, clip, src, where, {Filter::Bilinear, {}},
            [&](std::uint32_t* d, const std::uint32_t* s, int n) {
              // Which pixel this run starts at, from its place in the canvas.
              const std::ptrdiff_t at = d - c.pixels;
              row = static_cast<int>(at / c.stride);
              col = static_cast<int>(at % c.stride);
              std::array<std::uint32_t, kChunk> masked;
              for (int i = 0; i < n; ++i) {
                const float dx = static_cast<float>(col + i) + 0.5f - cx;
                const float dy = static_cast<float>(row) + 0.5f - cy;
                const float r = std::sqrt(dx * dx + dy * dy);
                float a = std::atan2(dx, -dy); // clockwise from straight up
                // atan2 gives negative angles left of straight up; adding a turn makes the range
                // run from 0 up to a full turn.
                if (a < 0) a += kTurn;
                // Pixels inside the sector by their distance to its two edges.
                // (Just left of straight up is just before the start.)
                const float before = a - kTurn;
                // The smaller of the two angles is positive inside the sector and negative
                // outside; times the radius it becomes a distance in pixels along the arc. The
                // second pair measures the same pixel one turn earlier, without which the start
                // edge would be soft on one side alone. The radius is held at 0.5 or more so the
                // angle still counts at the centre.
                const float inside =
                    std::max(std::min(a, end - a), std::min(before, end - before)) *
                    std::max(r, 0.5f);
                // Coverage goes from 0 to 1 over one pixel across the edge: a pixel exactly on it
                // has inside = 0, cover 0.5 and a mask of 128.
                const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
                masked[static_cast<std::size_t>(i)] =
                    scale(s[i], static_cast<std::uint32_t>(std::lround(cover * 255)));
              }
              k.over(d, masked.data(), n, factors, paint.plain());
            });
}

namespace {

// Calls `draw(row, samples, n)` for every run of the target that `src`,
// turned by `degrees` (counter-clockwise on screen) and scaled by (sx, sy)
// about its centre, placed at (cx, cy), covers. Sampled bilinearly, what
// lies outside the source transparent: the same turn as the art's own
// turned paintings.
template <class Draw>
void turnedRuns(const Canvas& dst, const Rect& clip, const ImageView& src, const Turn& t,
                Draw&& draw) {
  // Both scales are divided by below, so zero, negative and NaN ones draw nothing.
  if (src.empty() || !(t.sx > 0) || !(t.sy > 0)) return;
  const float rad = t.degrees * 0.0174532925f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float w = static_cast<float>(src.w) * t.sx, h = static_cast<float>(src.h) * t.sy;
  // Half the size of the upright box round the turned picture, plus a pixel for the soft edge. A
  // 40 by 20 picture turned by 90 degrees gives about 11 by 21.
  const float halfX = (std::fabs(w * c) + std::fabs(h * s)) / 2 + 1,
              halfY = (std::fabs(w * s) + std::fabs(h * c)) / 2 + 1;
  const Rect box = clip.intersect(dst.bounds())
                       .intersect({static_cast<int>(std::floor(t.cx - halfX)),
                                   static_cast<int>(std::floor(t.cy - halfY)),
                                   static_cast<int>(std::ceil(2 * halfX)) + 1,
                                   static_cast<int>(std::ceil(2 * halfY)) + 1});
  if (box.empty()) return;
  const float icx = static_cast<float>(src.w) / 2, icy = static_cast<float>(src.h) / 2;
  constexpr float kOne = 65536.0f;
  // One target pixel to the right moves the source position by this much in x and y, so the inner
  // loop needs just two additions.
  const auto dxStep = static_cast<std::int64_t>(std::lround(c / t.sx * kOne));
  const auto dyStep = static_cast<std::int64_t>(std::lround(s / t.sy * kOne));
  Samples samples;
  for (int y = box.y; y < box.bottom(); ++y) {
    const float dy = static_cast<float>(y) + 0.5f - t.cy;
    for (int x = box.x; x < box.right(); x += kChunk) {
      const int n = std::min(kChunk, box.right() - x);
      const float dx = static_cast<float>(x) + 0.5f - t.cx;
      // Turns the target offset back into the source. At 90 degrees and scale 1, the point one
      // pixel above the centre (dx = 0, dy = -1) reads one pixel right of the source's centre.
      // Each run starts afresh from floats, so the rounding of the steps adds up over 255 steps at
      // most, under 1/500 of a pixel.
      auto fx =
          static_cast<std::int64_t>(std::floor(((dx * c - dy * s) / t.sx + icx - 0.5f) * kOne));
      auto fy =
          static_cast<std::int64_t>(std::floor(((dx * s + dy * c) / t.sy + icy - 0.5f) * kOne));
      for (int k = 0; k < n; ++k, fx += dxStep, fy += dyStep) {
        const auto x0 = static_cast<int>(fx >> 16), y0 = static_cast<int>(fy >> 16);
        std::uint32_t& out = samples[static_cast<std::size_t>(k)];
        // Index -1 is let through because its right or lower neighbour may be inside, as is the
        // last index for its left or upper one. Beyond these the four pixels are all outside.
        if (x0 < -1 || y0 < -1 || x0 >= src.w || y0 >= src.h) {
          out = 0;
          continue;
        }
        const auto tx = static_cast<std::uint32_t>((fx >> 8) & 0xFF);
        const auto ty = static_cast<std::uint32_t>((fy >> 8) & 0xFF);
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < src.w && y0 + 1 < src.h) {
          // All four inside: no edge to test.
          const std::uint32_t* r0 = src.row(y0) + x0;
          const std::uint32_t* r1 = r0 + src.stride;
          out = bilinear(r0[0], r0[1], r1[0], r1[1], tx, ty);
          continue;
        }
        // A neighbour outside counts as transparent instead of being clamped, which fades the
        // picture's border and smooths its turned edges.
        auto at = [&](int px, int py) -> std::uint32_t {
          return px < 0 || py < 0 || px >= src.w || py >= src.h ? 0u : src.row(py)[px];
        };
        out = bilinear(at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx, ty);
      }
      // The run covers the box's whole width, so the corners the picture misses are passed on as
      // zero pixels.
      draw(dst.row(y) + x, samples.data(), n);
    }
  }
}

} // namespace

void blendTurned(const Canvas& dst, const Rect& clip, const ImageView& src, const Turn& turn,
                 Paint paint, Path path) {
  if (paint.invisible()) return;
  const Rows& k = rows(path);
  const std::uint32_t factors = paint.factors();
  const bool plain = paint.plain();
  turnedRuns(dst, clip, src, turn, [&](std::uint32_t* d, const std::uint32_t* s, int n) {
    k.over(d, s, n, factors, plain);
  });
}

void addTurned(const Canvas& dst, const Rect& clip, const ImageView& src, const Turn& turn,
               std::uint8_t fade, Path path) {
  if (fade == 0) return;
  const Rows& k = rows(path);
  turnedRuns(dst, clip, src, turn,
             [&](std::uint32_t* d, const std::uint32_t* s, int n) { k.add(d, s, n, fade); });
}

} // namespace compositor
