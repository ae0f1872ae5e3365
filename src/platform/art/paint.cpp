/*
 * Supplies the larger distance shapes and the pixel work behind the painter. The shape functions
 * return signed pixel distances, which fill() in the header turns into coverage and passes to
 * put() pixel by pixel. Pixels stay premultiplied 8-bit through blending and turning, so both can
 * add weighted channels directly. Only toArgb() divides alpha back out, as the last step before
 * the words leave the bitmap.
 */
#include "platform/art/paint.h"

namespace platform::paint {

float star(Vec2 p, Vec2 c, float r, float ri, int n) {
  // Distance to the star's outline polygon (2n corners).
  constexpr int kMax = 24;
  // Keeps the 2n corners within pts: at most 12 tips, so 24 corners.
  n = std::clamp(n, 3, kMax / 2);
  Vec2 pts[kMax];
  for (int i = 0; i < 2 * n; ++i) {
    // Starts at -90 degrees, which is up because y grows down; corners then follow every 180/n
    // degrees, tips on even i and notches on odd.
    const float a = -1.5707963f + static_cast<float>(i) * 3.14159265f / static_cast<float>(n);
    const float rr = (i % 2 == 0) ? r : ri;
    pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
  }
  return polygon(p, pts, 2 * n);
}

// Keeps the smallest squared distance to an edge, so one square root at the end is enough. The
// sign starts positive and flips at each edge crossed, ending negative inside for either winding.
// Needs at least one point, as v[0] is read first.
float polygon(Vec2 p, const Vec2* v, int n) {
  float d = dot(p - v[0], p - v[0]);
  float sign = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    // Nearest point on the edge, clamped to its ends; the floor on the divisor covers two equal
    // neighbouring corners.
    const Vec2 b = w - e * clamp01(dot(w, e) / std::max(dot(e, e), 1e-9f));
    d = std::min(d, dot(b, b));
    // The y test includes one end of an edge and excludes the other, so a corner shared by two
    // edges isn't counted twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// Works in units of s and scales the result back to pixels, so s must be positive; the 0.12 melt
// therefore grows with the heart.
float heart(Vec2 p, Vec2 c, float s) {
  // Two circles over a point, melted together.
  const Vec2 q{(p.x - c.x) / s, (p.y - c.y) / s};
  const float lobes =
      std::min(circle(q, {-0.45f, -0.25f}, 0.52f), circle(q, {0.45f, -0.25f}, 0.52f));
  const Vec2 tri[3] = {{-0.93f, -0.05f}, {0.93f, -0.05f}, {0.0f, 0.95f}};
  const float point = polygon(q, tri, 3);
  return smoothUnite(lobes, point, 0.12f) * s;
}

// x and y must lie inside the bitmap, since index() checks nothing. Half-covered white over opaque
// black stores 128 per colour and keeps alpha 255.
void Bitmap::put(int x, int y, Rgba c, float coverage, Blend blend) {
  auto& d = px_[index(x, y)];
  const float a = clamp01(c.a * coverage);
  if (a <= 0) return;
  auto q = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
  const float sr = clamp01(c.r) * a, sg = clamp01(c.g) * a, sb = clamp01(c.b) * a;
  if (blend == Blend::Over && a >= 1) {
    d = {q(sr), q(sg), q(sb), 255};
    return;
  }
  constexpr float k = 1.0f / 255.0f;
  const float dr = d[0] * k, dg = d[1] * k, db = d[2] * k, da = d[3] * k;
  if (blend == Blend::Over)
    d = {q(sr + dr * (1 - a)), q(sg + dg * (1 - a)), q(sb + db * (1 - a)), q(a + da * (1 - a))};
  else
    d = {q(dr + sr), q(dg + sg), q(db + sb), q(da + a)};
}

Bitmap turned(const Bitmap& src, float degrees, int w, int h) {
  Bitmap out(w, h);
  const float rad = degrees * engine::kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  const float ocx = static_cast<float>(w) / 2, ocy = static_cast<float>(h) / 2;
  const float icx = static_cast<float>(src.width()) / 2, icy = static_cast<float>(src.height()) / 2;
  const int sw = src.width(), sh = src.height();
  const auto& in = src.pixels();
  // Source position in 16.16 fixed point, stepped along each row; weights
  // in 8 bits. A spinning sprite paints one of these per step it shows.
  constexpr float kOne = 65536.0f;
  // Rounding the step errs by at most half of 1/65536 pixel per column, and each row starts
  // afresh, so drift stays tiny.
  const auto dxStep = static_cast<std::int64_t>(std::lround(c * kOne));
  const auto dyStep = static_cast<std::int64_t>(std::lround(s * kOne));
  for (int y = 0; y < h; ++y) {
    // The same turn as painting in local space (see fill()).
    const float dy = static_cast<float>(y) + 0.5f - ocy, dx0 = 0.5f - ocx;
    // Maps the output pixel's centre back into the source; the final -0.5 makes whole numbers land
    // on source pixel centres. Unturned at equal size, the weights fall on one pixel and the copy
    // is exact.
    auto fx = static_cast<std::int64_t>(std::floor((dx0 * c - dy * s + icx - 0.5f) * kOne));
    auto fy = static_cast<std::int64_t>(std::floor((dx0 * s + dy * c + icy - 0.5f) * kOne));
    for (int x = 0; x < w; ++x, fx += dxStep, fy += dyStep) {
      const auto x0 = static_cast<int>(fx >> 16), y0 = static_cast<int>(fy >> 16);
      // Wholly outside, with its neighbours: transparent (most corners).
      if (x0 < -1 || y0 < -1 || x0 >= sw || y0 >= sh) continue;
      // Also right for negative positions: -0.25 gives x0 = -1 and tx = 192, three quarters of the
      // way to column 0.
      const auto tx = static_cast<std::uint32_t>((fx >> 8) & 0xFF);
      const auto ty = static_cast<std::uint32_t>((fy >> 8) & 0xFF);
      auto at = [&](int px, int py) -> const std::array<std::uint8_t, 4>* {
        if (px < 0 || py < 0 || px >= sw || py >= sh) return nullptr;
        return &in[static_cast<std::size_t>(py) * static_cast<std::size_t>(sw) +
                   static_cast<std::size_t>(px)];
      };
      const std::array<std::uint8_t, 4>* q[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1),
                                                 at(x0 + 1, y0 + 1)};
      // The four weights add up to 65536, hence the rounded shift by 16 below; neighbours outside
      // count as transparent, which softens the border.
      const std::uint32_t wgt[4] = {(256 - tx) * (256 - ty), tx * (256 - ty), (256 - tx) * ty,
                                    tx * ty};
      std::array<std::uint8_t, 4> v{};
      for (int k = 0; k < 4; ++k) {
        std::uint32_t sum = 0;
        for (int i = 0; i < 4; ++i)
          if (q[i]) sum += wgt[i] * (*q[i])[static_cast<std::size_t>(k)];
        v[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((sum + 32768) >> 16);
      }
      out.set(x, y, v);
    }
  }
  return out;
}

void Bitmap::toArgb(std::uint32_t* out, int pitchBytes) const {
  for (int y = 0; y < h_; ++y) {
    // Steps by bytes, because the pitch may exceed w_ * 4.
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                 static_cast<std::ptrdiff_t>(y) * pitchBytes);
    for (int x = 0; x < w_; ++x) {
      const auto& p = px_[index(x, y)];
      const std::uint32_t a = p[3];
      std::uint32_t r = 0, g = 0, b = 0;
      if (a == 255) {
        r = p[0];
        g = p[1];
        b = p[2];
      } else if (a > 0) {
        // Additive glows can leave a channel above its alpha: clamp.
        r = std::min<std::uint32_t>(255, (p[0] * 255u + a / 2) / a);
        g = std::min<std::uint32_t>(255, (p[1] * 255u + a / 2) / a);
        b = std::min<std::uint32_t>(255, (p[2] * 255u + a / 2) / a);
      }
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

} // namespace platform::paint
