/*
 * Paints brick layouts into a Sketch, one function per motif. A painter takes its sizes, offsets
 * and variants from the random generator, then writes Roles cell by cell, with Knobs giving the
 * rows to use and the difficulty that hardens bricks. The painters share no state but the sketch
 * and generator passed in. Draws come from one stream, so adding, dropping or reordering one
 * changes what a seed produces from there on. Later writes replace earlier ones, which is how hard
 * tips, holes and gaps end up on top of plain colour.
 */
#include "levels/late_motifs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace levels::gen {
namespace {

using engine::Random;

// Columns from the nearer of the two middle ones: 0 for columns 4 and 5, 4 for columns 0 and 9.
int fromMiddle(int c) { return c < kCols / 2 ? kCols / 2 - 1 - c : c - kCols / 2; }
// Picks a top row that keeps a shape h rows high within k.rows; a shape as tall as that, or
// taller, starts at row 0.
int topFor(Random& rng, const Knobs& k, int h) { return draw(rng, 0, std::max(0, k.rows - h)); }
Role hardFor(const Knobs& k) {
  return k.difficulty < 0.4 ? Role::Bronze : k.difficulty < 0.75 ? Role::Silver : Role::Gold;
}

} // namespace

void paintPyramid(Sketch& s, Random& rng, const Knobs& k) {
  // Difficulty adds up to three rows: at 0.5 the cast cuts 1.5 to 1, so the height is 5 to 7
  // before the cap. The clamp needs k.rows to be at least 4.
  const int h = std::clamp(draw(rng, 4, 6) + static_cast<int>(k.difficulty * 3), 4, k.rows);
  const int r0 = topFor(rng, k, h);
  const int apex = draw(rng, 2, kCols - 3); // off the middle when it falls so
  const bool upside = chance(rng, 40);
  const int shift = draw(rng, 0, 3);
  for (int i = 0; i < h; ++i) {
    const int row = upside ? r0 + h - 1 - i : r0 + i;
    // Row i reaches i cells to each side of the apex, and the grid edge cuts off the rest: apex 2
    // with i = 4 asks for -2..6 and paints 0..6.
    for (int c = apex - i; c <= apex + i; ++c)
      if (c >= 0 && c < kCols) s[row][c] = colourRole(i / 2 + shift);
  }
  // The tip is the row painted at i = 0, which is the bottom one when the pyramid stands on its
  // head.
  s[upside ? r0 + h - 1 : r0][apex] = hardFor(k);
}

void paintSkyline(Sketch& s, Random& rng, const Knobs& k) {
  const int shift = draw(rng, 0, 3);
  const int width = draw(rng, 1, 2);
  for (int c0 = 0; c0 < kCols; c0 += width) {
    // Towers hang from row 0, so depth is also the row just past the tip; k.rows must be at least
    // 2 for this range to hold.
    const int depth = draw(rng, 2, k.rows);
    const Role role = colourRole(c0 / width + shift);
    for (int c = c0; c < std::min(kCols, c0 + width); ++c) {
      for (int r = 0; r < depth; ++r) s[r][c] = role;
      if (k.difficulty > 0.3) s[depth - 1][c] = hardFor(k); // a hard tip on each tower
    }
  }
}

void paintWaves(Sketch& s, Random& rng, const Knobs& k) {
  // A band is two rows thick and starts three below the last, leaving one row between them: 8 rows
  // give 2 bands.
  const int bands = std::clamp((k.rows - 2) / 3, 1, 3);
  const double period = draw(rng, 5, 10);
  const double phase = draw(rng, 0, 9);
  const int amp = draw(rng, 1, 2);
  const int shift = draw(rng, 0, 3);
  for (int b = 0; b < bands; ++b)
    for (int c = 0; c < kCols; ++c) {
      // The crest offset is at most amp either way, so adding amp first keeps top at 1 or more.
      // The deepest case, amp 2 in the third band, is 1 + 2 + 6 + 2 = 11, and its second row, 12,
      // still fits the 14-row grid.
      const int top =
          1 + amp + b * 3 +
          static_cast<int>(std::lround(amp * std::sin((c + phase) * 6.2831853 / period)));
      fill(s, top, c, top + 1, c, colourRole(b + shift));
    }
}

void paintIslands(Sketch& s, Random& rng, const Knobs& k) {
  std::array<std::array<bool, kCols>, kRows> on{};
  const int density = draw(rng, 45, 58);
  for (int r = 0; r < k.rows; ++r)
    for (int c = 0; c < kCols; ++c) on[r][c] = chance(rng, density);
  // Cells outside the area count as off, so border cells need more of their real neighbours: a
  // corner is kept only when it and both its neighbours are on.
  auto at = [&](int r, int c) { return r >= 0 && r < k.rows && c >= 0 && c < kCols && on[r][c]; };
  const int shift = draw(rng, 0, 3);
  for (int r = 0; r < k.rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // A majority vote of the cell and its four neighbours turns noise into clumps: lone cells
      // vanish and a gap with three filled sides closes. It reads `on`, not the sketch, so results
      // don't depend on scan order.
      const int n = at(r, c) + at(r - 1, c) + at(r + 1, c) + at(r, c - 1) + at(r, c + 1);
      if (n >= 3) s[r][c] = colourRole((r + c) / 3 + shift);
    }
}

void paintZigzag(Sketch& s, Random& rng, const Knobs& k) {
  const int thick =
      std::clamp(draw(rng, 2, 3) + static_cast<int>(std::lround(k.difficulty * 2)), 2, 5);
  const int leg = draw(rng, 3, 5);
  const bool leftFirst = chance(rng, 50);
  const int shift = draw(rng, 0, 3);
  for (int r = 0; r < k.rows; ++r) {
    // A triangle wave: for leg 4, rows 0 to 7 give c = 0, 1, 2, 3, 4, 3, 2, 1.
    const int along = r % (2 * leg);
    int c = along < leg ? along : 2 * leg - along;
    // Multiplying before dividing lets the band reach the far edge: thick 3 and leg 4 turn c = 4
    // into 4 * 7 / 4 = 7, covering columns 7 to 9, while 7 / 4 taken first would stop at 4.
    c = c * (kCols - thick) / leg;
    if (!leftFirst) c = kCols - thick - c;
    fill(s, r, c, r, c + thick - 1, colourRole(r / leg + shift));
  }
  if (k.difficulty > 0.5) s[k.rows / 2][0] = s[k.rows / 2][kCols - 1] = hardFor(k);
}

void paintTarget(Sketch& s, Random& rng, const Knobs& k) {
  const int h = draw(rng, std::min(5, k.rows), std::max(5, k.rows));
  const int r0 = topFor(rng, k, h);
  const int shift = draw(rng, 0, 3);
  // The innermost ring has d = rings - 1, and it is the one made hard: h = 7 gives 4 rings, with d
  // = 3 at the centre.
  const int rings = (std::min(h, kCols) + 1) / 2;
  // Some rings are sieves (every m-th cell open), and the corners may go.
  const int sieve = draw(rng, 3, 6);
  const bool round = chance(rng, 50);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < kCols; ++c) {
      const int d = std::min({r, h - 1 - r, c, kCols - 1 - c});
      if (round && d == 0 && (r == 0 || r == h - 1) && (c < 2 || c > kCols - 3)) continue;
      s[r0 + r][c] = d >= rings - 1 ? hardFor(k) : colourRole(d + shift);
      // Runs after the colour is set, so when the centre ring is odd some of its hard cells become
      // holes too.
      if (d % 2 == 1 && (r + c) % sieve == 0) s[r0 + r][c] = Role::Hole;
    }
}

void paintLattice(Sketch& s, Random& rng, const Knobs& k) {
  const int pitch = draw(rng, 3, 4);
  const int off = draw(rng, 0, pitch - 1);
  const int shift = draw(rng, 0, 3);
  for (int r = 0; r < k.rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // Adding 100 * pitch keeps the left side positive where r - c is negative, without changing
      // the remainder's class, so b stays in 0..pitch - 1.
      const int a = (r + c + off) % pitch, b = (r - c + 100 * pitch + off) % pitch;
      if (a == 0 || b == 0) s[r][c] = colourRole((a == 0) + shift);
      // Where both diagonals meet, this replaces the stripe colour just written.
      if (a == 0 && b == 0) s[r][c] = k.difficulty > 0.35 ? hardFor(k) : Role::Odd;
    }
}

void paintArrow(Sketch& s, Random& rng, const Knobs& k) {
  const int dir = draw(rng, 0, 2); // left, right, down
  const int shift = draw(rng, 0, 3);
  const int h = std::clamp(k.rows, 7, 11);
  const int mid = h / 2;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < kCols; ++c) {
      bool on = false;
      if (dir == 2) {
        const int dc = fromMiddle(c);
        // With h = 9 the shaft is columns 4 and 5 in rows 0 to 3; the head narrows from 8 cells in
        // row 5 to 2 in row 8.
        on = (r < h - 4 && dc <= 0) || (r >= h - 4 && dc <= (h - 1 - r));
        // Adds the full-width row at the top of the head, row 4 when h = 9, which the slope above
        // does not cover.
        on = on || (r >= h - 5 && r < h - 4);
      } else {
        // Measures x from the tip, so one shape serves both left and right: the head widens over x
        // = 0 to 4, then a shaft three rows high follows.
        const int x = dir == 0 ? c : kCols - 1 - c;
        const int dr = std::abs(r - mid);
        on = (x < 5 && dr <= x) || (x >= 4 && dr <= 1);
      }
      if (on) s[r][c] = colourRole((dir == 2 ? r : c) / 2 + shift);
    }
}

void paintMaze(Sketch& s, Random& rng, const Knobs& k) {
  const int shift = draw(rng, 0, 3);
  const int rows = std::min(k.rows, 8);
  // Corridors of bricks two rows high, not all full, between short walls
  // of blocks every third row, each with a wide gap of its own, so the
  // ball winds its way up.
  const int density = draw(rng, 60, 85);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (r % 3 != 2 && chance(rng, density)) s[r][c] = colourRole(r / 3 + shift);
  // The gap is at least three cells even when the knobs ask for less; it must not exceed kCols, or
  // the range drawn for its start would be empty.
  const int op = std::max(k.opening, 3);
  for (int r = 2; r < rows; r += 3) {
    const int at = draw(rng, 0, kCols - op);
    for (int c = 0; c < kCols; ++c)
      if ((c < at || c >= at + op) && chance(rng, 70)) s[r][c] = Role::Wall;
  }
}

void paintComb(Sketch& s, Random& rng, const Knobs& k) {
  const int r0 = draw(rng, 0, 2);
  const int bar = draw(rng, 1, 2);
  const int teeth = std::clamp(k.rows - r0 - bar, 2, 8);
  const int parity = draw(rng, 0, 1);
  const int shift = draw(rng, 0, 3);
  fill(s, r0, 0, r0 + bar - 1, kCols - 1, colourRole(shift));
  for (int c = 0; c < kCols; ++c) {
    if (c % 2 != parity) continue;
    // Shortens a tooth by up to half: teeth = 7 gives lengths 4 to 7.
    const int len = teeth - draw(rng, 0, teeth / 2);
    fill(s, r0 + bar, c, r0 + bar + len - 1, c, colourRole(shift + 1 + c % 3));
    if (k.difficulty > 0.45) s[r0 + bar + len - 1][c] = hardFor(k);
  }
}

void paintSpiral(Sketch& s, Random& rng, const Knobs& k) {
  const int h = draw(rng, std::min(7, k.rows), std::clamp(k.rows, 7, 12));
  const int r0 = topFor(rng, k, h);
  const bool clockwise = chance(rng, 50);
  const int shift = draw(rng, 0, 3);
  // Each turn paints the top row and one side of this rectangle, then shrinks it by two all round,
  // leaving a free cell between turns. Nine rows from row 0 give turns at 0..8, 2..6 and 4..4.
  int top = r0, bottom = r0 + h - 1, left = draw(rng, 0, 1), right = kCols - 1 - draw(rng, 0, 1);
  for (int turn = 0; top <= bottom && left <= right; ++turn) {
    const Role role = colourRole(turn + shift);
    for (int c = left; c <= right; ++c) s[top][c] = role;
    const int side = clockwise ? right : left;
    for (int r = top; r <= bottom; ++r) s[r][side] = role;
    // The way into the next turn: a gap somewhere along its side.
    if (bottom - top >= 3) s[draw(rng, top + 1, bottom - 1)][side] = Role::Empty;
    if (k.difficulty > 0.4 && chance(rng, 60)) s[top][draw(rng, left, right)] = Role::Bronze;
    top += 2;
    bottom -= 2;
    left += 2;
    right -= 2;
  }
  // A floor under it when levels are hard: more to break on the way in.
  if (k.difficulty > 0.6 && r0 + h < kRows - 2)
    for (int c = 0; c < kCols; ++c)
      if (chance(rng, 80)) s[r0 + h][c] = colourRole(shift + 3);
}

void paintClusters(Sketch& s, Random& rng, const Knobs& k) {
  const int clusters = draw(rng, 9, 12);
  for (int i = 0; i < clusters; ++i) {
    const int w = draw(rng, 2, 3);
    // Stopping at k.rows - 2 and kCols - w keeps the whole patch inside; patches may overlap, and
    // the later one wins, hard corner included.
    const int r = draw(rng, 0, k.rows - 2), c = draw(rng, 0, kCols - w);
    const Role role = colourRole(i);
    fill(s, r, c, r + 1, c + w - 1, role);
    if (k.difficulty > 0.5 && chance(rng, 40)) s[r][c] = hardFor(k);
  }
}

void paintShowpiece(Sketch& s, Random& rng, const Knobs& k) {
  // A full field in four quarters turning about the middle: a pinwheel of
  // stripes, the quarters in the four colours, hard bricks at its hub.
  const int rows = std::clamp(k.rows + draw(rng, -1, 1), 10, 12);
  const int half = rows / 2;
  const int style = draw(rng, 0, 3);
  const int open = draw(rng, 0, 1);   // the pair of quarters left airy
  const int parity = draw(rng, 0, 1); // and which of their stripes go
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const bool lower = r >= half, right = c >= kCols / 2;
      // Numbers the quarters 0 and 1 above, 2 and 3 below, so q and 3 - q are diagonal opposites.
      const int quarter = lower * 2 + right;
      const int rr = lower ? r - half : r, cc = right ? c - kCols / 2 : c;
      // Picks the stripe direction. In style 0 quarters 0 and 3 are striped by row and 1 and 2 by
      // column; the others use slanted, corner-shaped or diagonal-centred stripes.
      const int along = style == 0   ? (quarter % 3 == 0 ? rr : cc)
                        : style == 1 ? rr + cc
                        : style == 2 ? std::max(rr, cc)
                                     : std::abs(rr - cc);
      if (along % 2 == parity && (quarter == open || quarter == 3 - open)) continue;
      s[r][c] = colourRole(quarter + along / 2);
    }
  const int hub = draw(rng, 0, 2); // a square, a cross or a bar of hard bricks
  for (int r = half - 1; r <= half; ++r)
    for (int c = kCols / 2 - 2; c <= kCols / 2 + 1; ++c) {
      const bool inner = c == kCols / 2 - 1 || c == kCols / 2;
      // Painted last, so it also fills cells the airy quarters skipped. The choices are the middle
      // 2 x 2, that square plus the two cells beside its lower row, or four cells of the lower
      // row.
      if (hub == 0 ? inner : hub == 1 ? (inner || r == half) : r == half) s[r][c] = hardFor(k);
    }
}

void paintFinale(Sketch& s, Random& rng, const Knobs&) {
  // A crown of gold points over a band of jewels and a vault of silver
  // behind gates: every kind of brick the campaign taught, in one field.
  static constexpr std::array<std::string_view, 3> kPoints{"g...gg...g", "g..g..g..g",
                                                           ".g..gg..g."};
  static constexpr std::array<std::string_view, 3> kGates{"##..##..##", "#..####..#", "###..##..#"};
  // A braced list is evaluated left to right, so the points are drawn before the gates. Rows must
  // be ten characters long, since the loop indexes them unchecked.
  std::array<std::string_view, 12> crown{
      kPoints[static_cast<std::size_t>(draw(rng, 0, 2))],
      "a..aaaa..a", //
      "aa.aaaa.aa", //
      "aaaaaaaaaa", //
      "bcbcbcbcbc", //
      "aaaaaaaaaa", //
      "..........", //
      "ssdsddsdss", //
      "dzddzzddzd", //
      "ssdsddsdss", //
      kGates[static_cast<std::size_t>(draw(rng, 0, 2))],
      "..........", //
  };
  // Mirroring shows only in the "bc" row and the third gate pattern; the other rows read the same
  // both ways.
  const bool flip = chance(rng, 50);
  for (std::size_t r = 0; r < crown.size(); ++r)
    for (std::size_t c = 0; c < kCols; ++c) {
      Role role = Role::Empty;
      switch (crown[r][flip ? kCols - 1 - c : c]) {
      case 'a': role = Role::A; break;
      case 'b': role = Role::B; break;
      case 'c': role = Role::C; break;
      case 'd': role = Role::D; break;
      case 'g': role = Role::Gold; break;
      case 's': role = Role::Silver; break;
      case 'z': role = Role::Bronze; break;
      case '#': role = Role::Wall; break;
      default: break;
      }
      // Writes Empty for dots as well, so these twelve rows are replaced whole.
      s[r][c] = role;
    }
}

} // namespace levels::gen
