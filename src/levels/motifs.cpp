/*
 * Paints brick designs for generated levels into a Sketch, a grid of roles such as colours, hard
 * bricks, blocks and holes. Each painter takes its random choices from rng and its limits from the
 * Knobs, and kMotifs lists the painters for callers of motifs(). addShelf() and addStuds() look at
 * what is already painted, so they belong after a painter. All of them consume the same random
 * stream: adding, dropping or reordering a draw changes everything drawn after it for the same
 * seed. Many painters fill only the left half and let mirror() complete the right.
 */
#include "levels/motifs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "levels/glyphs.h"
#include "levels/late_motifs.h"

namespace levels::gen {
namespace {

using engine::Random;

// A top row for a design `h` rows high within the knobs' rows.
int topFor(Random& rng, const Knobs& k, int h) { return draw(rng, 0, std::max(0, k.rows - h)); }

// Half a column's distance from the field's middle line: columns 4 and 5
// are 0, 0 and 9 are 4.
int fromMiddle(int c) { return c < kCols / 2 ? kCols / 2 - 1 - c : c - kCols / 2; }

// Any strength below 1 gives bronze and any above 2 gives gold, so callers may pass values outside
// the range.
Role hardKind(int strength) { // 0 bronze, 1 silver, 2 gold
  return strength >= 2 ? Role::Gold : strength == 1 ? Role::Silver : Role::Bronze;
}
// The inverse of hardKind() for the three hard roles; every other role gives 0, the same as
// bronze.
int hardStrength(Role r) { return r == Role::Gold ? 2 : r == Role::Silver ? 1 : 0; }

// --- Mirrored pixel shapes ---------------------------------------------------------

void paintInvader(Sketch& s, Random& rng, const Knobs& k) {
  // At difficulty 0.6 the height is 7 to 9 rows before the limit. The clamp needs k.rows to be at
  // least 5.
  const int h = std::clamp(draw(rng, 5, 7) + static_cast<int>(k.difficulty * 4), 5, k.rows);
  const int r0 = topFor(rng, k, h);
  const int density = draw(rng, 52, 66);
  std::array<std::array<bool, kCols / 2>, kRows> half{};
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < kCols / 2; ++c) half[r][c] = chance(rng, density);
  // One pass of smoothing turns noise into a creature: a cell stays when
  // most of itself and its four neighbours are set (the middle column's
  // right neighbour is its own mirror image).
  auto at = [&](int r, int c) {
    if (r < 0 || r >= h || c < 0) return false;
    // Column 5 reads as column 4, so a set cell in the middle column counts itself twice and needs
    // just one more set neighbour to reach 3. Cells outside the shape count as empty.
    return half[r][std::min(c, kCols / 2 - 1)];
  };
  // Written to a copy, so each cell is judged by the unsmoothed neighbours and the scan order does
  // not matter.
  auto smooth = half;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < kCols / 2; ++c)
      smooth[r][c] = at(r, c) + at(r - 1, c) + at(r + 1, c) + at(r, c - 1) + at(r, c + 1) >= 3;
  // Every other row keeps its middle cell, so the top row is never empty and the shape has a
  // spine.
  for (int r = 0; r < h; ++r) smooth[r][kCols / 2 - 1] = smooth[r][kCols / 2 - 1] || r % 2 == 0;

  const int mode = draw(rng, 0, 2);
  const int band = draw(rng, 1, 3), shift = draw(rng, 0, 3);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < kCols / 2; ++c) {
      if (!smooth[r][c]) continue;
      // The tests for the first and last row and the first column come first, because they keep
      // the neighbour lookups inside the array.
      const bool edge = r == 0 || r == h - 1 || c == 0 || !smooth[r - 1][c] || !smooth[r + 1][c] ||
                        !smooth[r][c - 1];
      // Mode 0 colours by bands of rows, mode 1 sets the outline apart from the inside, mode 2
      // colours by distance from the middle. In mode 0 with band 2 and shift 1, rows 0 and 1 use
      // index 1 and rows 2 and 3 use index 2.
      Role role = mode == 0   ? colourRole(r / band + shift)
                  : mode == 1 ? (edge ? colourRole(shift) : colourRole(shift + 1))
                              : colourRole(fromMiddle(c) / 2 + shift);
      s[r0 + r][c] = role;
    }
  // Eyes: odd bricks, or holes, in the upper half.
  const int er = r0 + draw(rng, 1, std::max(1, h / 2)), ec = draw(rng, 1, 3);
  if (isBrick(s[er][ec])) s[er][ec] = chance(rng, 60) ? Role::Odd : Role::Hole;
  mirror(s);
}

// --- Cages of blocks with openings ---------------------------------------------------

void paintCage(Sketch& s, Random& rng, const Knobs& k) {
  // A twin cage is 5 columns wide at column 0, exactly the left half, and mirror() makes the
  // second one.
  const bool twin = chance(rng, 40);
  const int w = twin ? 5 : draw(rng, 6, 10);
  const int h = std::clamp(draw(rng, 5, 8), 4, k.rows);
  const int r0 = topFor(rng, k, h);
  const int c0 = twin ? 0 : draw(rng, 0, kCols - w);
  const bool roofless = r0 == 0 && chance(rng, 50); // the top wall is its roof
  const int shift = draw(rng, 0, 3);
  const int bottom = r0 + h - 1, right = c0 + w - 1;
  for (int c = c0; c <= right; ++c) {
    if (!roofless) s[r0][c] = Role::Wall;
    s[bottom][c] = Role::Wall;
  }
  for (int r = r0; r <= bottom; ++r) s[r][c0] = s[r][right] = Role::Wall;
  for (int r = r0 + 1; r < bottom; ++r)
    for (int c = c0 + 1; c < right; ++c) s[r][c] = colourRole(r - r0 + shift);
  // The way in: a gap in the floor, and a second one while levels are easy.
  const int inner = w - 2;
  // The gap is limited to the inside width, so both corners stay blocks. With w 6 and an opening
  // of 2, the gap starts 1 to 3 columns right of c0.
  const int op = std::min(k.opening, inner);
  const int at = c0 + 1 + draw(rng, 0, inner - op);
  for (int i = 0; i < op; ++i) s[bottom][at + i] = Role::Hole;
  if (k.difficulty < 0.6 && !roofless && chance(rng, 70)) {
    const int top = c0 + 1 + draw(rng, 0, inner - op);
    for (int i = 0; i < op; ++i) s[r0][top + i] = Role::Hole;
  }
  // A band of bricks hanging under an easy cage.
  if (k.difficulty < 0.6 && bottom + 2 < k.rows + 1)
    for (int c = c0; c <= right; ++c) s[bottom + 2][c] = colourRole(shift + 2);
  if (twin) mirror(s);
}

// --- Corridors between pillars -------------------------------------------------------

void paintCorridors(Sketch& s, Random& rng, const Knobs& k) {
  static constexpr std::array<std::array<int, 4>, 6> kPillars{{
      {2, 7, -1, -1},
      {3, 6, -1, -1},
      {1, 8, -1, -1},
      {0, 3, 6, 9},
      {1, 4, 5, 8},
      {2, 4, 5, 7},
  }};
  const auto& pillars = kPillars[static_cast<std::size_t>(draw(rng, 0, 5))];
  // The -1 entries only pad the shorter patterns; no column ever matches them.
  auto isPillar = [&](int c) {
    return std::find(pillars.begin(), pillars.end(), c) != pillars.end();
  };
  const int cap = draw(rng, 1, 3);
  // At difficulty 0.5 this gives 6 to 8 rows, cut to what the cap leaves free. The inner max keeps
  // the clamp's bounds in order when few rows are left.
  const int len = std::clamp(3 + static_cast<int>(k.difficulty * 6) + draw(rng, 0, 2), 3,
                             std::max(3, k.rows - cap));
  const int r0 = topFor(rng, k, cap + len);
  const int shift = draw(rng, 0, 3);
  for (int r = r0; r < r0 + cap; ++r)
    for (int c = 0; c < kCols; ++c) s[r][c] = colourRole(shift);
  // The lintel replaces the lowest row of the cap: silver above each pillar, the cap's own colour
  // elsewhere.
  if (k.difficulty > 0.4) // a hard lintel over the corridors
    for (int c = 0; c < kCols; ++c) s[r0 + cap - 1][c] = isPillar(c) ? Role::Silver : s[r0][c];
  // Counts the pillars passed, so neighbouring corridors differ in colour. With pillars at 2 and
  // 7, columns 0 and 1 use count 0 and columns 3 to 6 use count 1.
  int shaft = 0;
  for (int c = 0; c < kCols; ++c) {
    if (isPillar(c)) {
      ++shaft;
      for (int r = r0 + cap; r < r0 + cap + len; ++r)
        // Easy levels break their pillars up.
        s[r][c] = (k.difficulty < 0.3 && (r - r0) % 3 == 2) ? Role::Hole : Role::Wall;
      continue;
    }
    // Each column hangs to its own depth, from half the corridor to all of it, which leaves a
    // ragged lower edge.
    const int depth = draw(rng, len / 2, len);
    for (int r = r0 + cap; r < r0 + cap + depth; ++r) s[r][c] = colourRole(shift + 1 + shaft);
  }
  mirror(s); // every pillar pattern is its own mirror image
}

// --- Hard cores ---------------------------------------------------------------------------

void paintCore(Sketch& s, Random& rng, const Knobs& k) {
  const int metric = draw(rng, 0, 2); // diamond, square, round
  // Limited so that the whole core fits above and below its centre row: radius 5 takes 11 rows.
  // The clamp needs k.rows to be at least 5.
  const int radius = std::clamp(draw(rng, 3, 5), 2, (k.rows - 1) / 2);
  const int rc = draw(rng, radius, std::max(radius, k.rows - 1 - radius));
  const int hardRings = k.difficulty < 0.3 ? 1 : k.difficulty < 0.6 ? 2 : 3;
  const int shift = draw(rng, 0, 3);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const int dr = std::abs(r - rc), dc = fromMiddle(c);
      // Two rows and two columns off the centre is distance 4 as a diamond, 2 as a square and 3
      // when round (2.83 rounded).
      const int d = metric == 0 ? dr + dc
                    : metric == 1
                        ? std::max(dr, dc)
                        : static_cast<int>(std::lround(std::sqrt(double(dr * dr + dc * dc))));
      if (d > radius) continue;
      // Strength falls outwards. With three hard rings, distance 0 is gold, 1 silver, 2 bronze,
      // and the colours start at distance 3.
      s[r][c] = d < hardRings ? hardKind(hardRings - 1 - d) : colourRole(d - hardRings + shift);
    }
}

// --- Stairs -----------------------------------------------------------------------------------

void paintStairs(Sketch& s, Random& rng, const Knobs& k) {
  const int shape = draw(rng, 0, 3); // falling, rising, valley, peak
  const int run = draw(rng, 1, 2);   // columns per step
  const int thick = draw(rng, 1, 2);
  const int gap = draw(rng, 1, 2);
  // Gives how many rows a column is pushed down. With run 2, the falling shape takes column 9 down
  // by 4; the valley is deepest in the middle columns, the peak at the edges.
  auto offset = [&](int c) {
    switch (shape) {
    case 0: return c / run;
    case 1: return (kCols - 1 - c) / run;
    case 2: return (kCols / 2 - 1 - fromMiddle(c)) / run;
    default: return fromMiddle(c) / run;
    }
  };
  int maxOffset = 0;
  for (int c = 0; c < kCols; ++c) maxOffset = std::max(maxOffset, offset(c));
  const int pitch = thick + gap;
  // The last band needs no gap below it, so one gap is added before dividing. With 12 rows, a
  // largest offset of 4, thickness 1 and gap 1, (12 - 4 + 1) / 2 gives 4 bands, which take 11
  // rows.
  const int bands = std::clamp((k.rows - maxOffset + gap) / pitch, 1, 4);
  const int r0 = topFor(rng, k, maxOffset + bands * pitch - gap);
  const int shift = draw(rng, 0, 3);
  const bool ledges = k.difficulty >= 0.4;
  for (int b = 0; b < bands; ++b)
    for (int c = 0; c < kCols; ++c) {
      const int top = r0 + b * pitch + offset(c);
      fill(s, top, c, top + thick - 1, c, colourRole(b + shift));
      // The cell right under a band lies in the gap, since gap is at least 1, so the next band
      // does not paint over the ledge.
      const int under = top + thick;
      if (ledges && c % 3 == 1 && under < kRows && s[under][c] == Role::Empty)
        s[under][c] = Role::Wall;
    }
}

// --- Checkerboards ----------------------------------------------------------------------------

void paintChecker(Sketch& s, Random& rng, const Knobs& k) {
  const int size = draw(rng, 1, 2);
  const int r0 = draw(rng, 0, 2);
  // At least four rows are asked for even when k.rows is small; the loop below still stops at the
  // grid's end.
  const int r1 = std::max(r0 + 3, k.rows - 1 - draw(rng, 0, 1));
  const int shift = draw(rng, 0, 3);
  const bool twoTone = chance(rng, 50);
  // The squares between the coloured ones get harder with the level: open, then a second colour,
  // then bronze or silver.
  const Role other = k.difficulty < 0.3    ? (chance(rng, 50) ? Role::Empty : Role::Hole)
                     : k.difficulty < 0.65 ? colourRole(shift + 2)
                                           : hardKind(draw(rng, 0, 1));
  for (int r = r0; r <= r1 && r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // With size 2 the squares are 2 by 2 cells: columns 0 and 1 of the first two rows are on,
      // columns 2 and 3 are off.
      const bool on = ((r - r0) / size + c / size) % 2 == 0;
      s[r][c] = on ? colourRole(shift + (twoTone ? ((r - r0) / size) % 2 : 0)) : other;
    }
}

// --- Letters and icons ------------------------------------------------------------------------

void stamp(Sketch& s, std::span<const std::string_view> rows, int r0, int c0, Role ink) {
  // Cells without '#' keep what is under them, which lets letters sit on a painted field. Ink past
  // the right or bottom edge is dropped, but r0 and c0 must not be negative.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == '#') {
        const int rr = r0 + static_cast<int>(r), cc = c0 + static_cast<int>(c);
        if (rr < kRows && cc < kCols) s[rr][cc] = ink;
      }
}

void paintLetters(Sketch& s, Random& rng, const Knobs& k) {
  const auto words = glyphs::words();
  // Two lines need one free row between them. The chance is drawn only when both fit, so the
  // number of draws depends on k.rows.
  const int lines = k.rows >= 2 * glyphs::kLetterHeight + 1 && chance(rng, 70) ? 2 : 1;
  const int height = lines * glyphs::kLetterHeight + (lines - 1);
  const int r0 = topFor(rng, k, height);
  const int c0 = draw(rng, 0, 1);
  const int shift = draw(rng, 0, 3);
  const bool relief = k.difficulty > 0.35 && chance(rng, 60); // letters in a field of bricks
  const bool carved = k.difficulty > 0.6 && chance(rng, 30);  // letters of blocks
  for (int line = 0; line < lines; ++line) {
    const std::string_view word =
        words[static_cast<std::size_t>(draw(rng, 0, int(words.size()) - 1))];
    const int top = r0 + line * (glyphs::kLetterHeight + 1);
    // Carved letters get the field of bricks even without relief; otherwise the line would consist
    // of blocks alone.
    if (relief || carved)
      fill(s, top, 0, top + glyphs::kLetterHeight - 1, kCols - 1, colourRole(shift + 2 + line));
    Role ink = carved ? Role::Wall : colourRole(shift + line);
    if (!carved && k.difficulty > 0.5 && chance(rng, 40)) ink = hardKind(draw(rng, 0, 2));
    // Only the first two letters of a word are stamped, one column apart.
    for (std::size_t i = 0; i < word.size() && i < 2; ++i)
      stamp(s, glyphs::letter(word[i]), top, c0 + static_cast<int>(i) * (glyphs::kLetterWidth + 1),
            ink);
  }
}

Role iconRole(char ch) {
  switch (ch) {
  case 'a': return Role::A;
  case 'b': return Role::B;
  case 'c': return Role::C;
  case 'z': return Role::Bronze;
  case 's': return Role::Silver;
  case 'g': return Role::Gold;
  case '#': return Role::Wall;
  case 'o': return Role::Odd;
  default: return Role::Empty;
  }
}

void paintIcon(Sketch& s, Random& rng, const Knobs& k) {
  const auto icons = glyphs::icons();
  const glyphs::Icon& icon = icons[static_cast<std::size_t>(draw(rng, 0, int(icons.size()) - 1))];
  const int h = static_cast<int>(icon.rows.size());
  int w = 0;
  // Rows of an icon may differ in length, so the widest one sets the width; shorter rows are read
  // as '.' past their end.
  for (std::string_view row : icon.rows) w = std::max(w, static_cast<int>(row.size()));
  const bool flip = chance(rng, 50);
  // A frame needs a free cell on every side. The ranges of r0 and c0 below rely on this test: a
  // framed icon 6 wide starts at column 1 to 3, so the frame's right side reaches column 9 at
  // most.
  const bool framed = k.difficulty > 0.45 && w <= kCols - 2 && h + 2 <= k.rows && chance(rng, 50);
  const int r0 = framed ? draw(rng, 1, k.rows - h - 1) : topFor(rng, k, h);
  const int c0 = draw(rng, framed ? 1 : 0, kCols - w - (framed ? 1 : 0));
  const bool backdrop = k.difficulty > 0.3 && chance(rng, 40);
  const int strongest = k.difficulty < 0.3 ? 0 : k.difficulty < 0.6 ? 1 : 2;
  if (backdrop) fill(s, r0, 0, r0 + h - 1, kCols - 1, Role::D);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const std::string_view row = icon.rows[static_cast<std::size_t>(r)];
      // Flipping counts from the widest row's right edge, so short rows stay aligned with the rest
      // of the picture.
      const int from = flip ? w - 1 - c : c;
      const char ch =
          from < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(from)] : '.';
      Role role = iconRole(ch);
      // Pictures in gold are for the hard levels: easier ones get them in
      // silver or bronze.
      if (isHard(role)) role = hardKind(std::min(hardStrength(role), strongest));
      // Empty cells of the picture are skipped so that the backdrop shows through.
      if (role != Role::Empty) s[r0 + r][c0 + c] = role;
    }
  if (framed) {
    // A frame of blocks around the picture, open at the bottom.
    const int top = r0 - 1, bottom = r0 + h, left = c0 - 1, right = c0 + w;
    for (int c = left; c <= right; ++c) s[top][c] = s[bottom][c] = Role::Wall;
    for (int r = top; r <= bottom; ++r) s[r][left] = s[r][right] = Role::Wall;
    // One column wider than the knob's opening but no wider than the picture, which keeps the
    // frame's corners. For w 6 and an opening of 2, the gap is 3 wide and starts at c0 + 1.
    const int op = std::min(k.opening + 1, w);
    const int at = c0 + (w - op) / 2;
    for (int i = 0; i < op; ++i) s[bottom][at + i] = Role::Hole;
  }
}

// --- Mixes of colours ----------------------------------------------------------------------

void paintStripes(Sketch& s, Random& rng, const Knobs& k) {
  const int kind = draw(rng, 0, 4); // rows, columns, diagonals, chevrons, frames
  const int colours = draw(rng, 3, 4), width = draw(rng, 1, 2), shift = draw(rng, 0, 3);
  const int r0 = draw(rng, 0, 2);
  const int r1 = std::max(r0 + 3, k.rows - 1 - draw(rng, 0, 1));
  const bool sieve = k.difficulty < 0.4 && chance(rng, 50); // every third cell left open
  for (int r = r0; r <= r1 && r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const int rr = r - r0;
      int index = 0;
      switch (kind) {
      case 0: index = rr; break;
      case 1: index = fromMiddle(c); break;
      case 2: index = rr + c; break;
      case 3: index = rr + fromMiddle(c); break;
      // Frames count the distance to the nearest of the top, bottom and side edges, so equal
      // values form nested rectangles.
      default: index = std::min({rr, r1 - r, fromMiddle(c) == 4 ? 0 : 4 - fromMiddle(c)}); break;
      }
      // Measured from the middle line, so the open cells form a symmetric pattern whichever kind
      // of stripe is drawn. Skipped cells keep what the sketch held.
      if (sieve && (rr + fromMiddle(c)) % 3 == 2) continue;
      // With width 2 and 3 colours, indexes 0 to 5 give colours 0, 0, 1, 1, 2, 2 and index 6
      // starts again at 0, all moved on by shift.
      s[r][c] = colourRole(((index / width) % colours) + shift);
    }
}

// --- Pickup-rich: bronze gives two bonus draws -------------------------------------------------

void paintBonanza(Sketch& s, Random& rng, const Knobs& k) {
  const int r0 = draw(rng, 0, 2);
  const int r1 = std::max(r0 + 3, k.rows - 2 - draw(rng, 0, 1));
  const int shift = draw(rng, 0, 3);
  const int pattern = draw(rng, 0, 1);
  for (int r = r0; r <= r1 && r < kRows; ++r)
    for (int c = 0; c < kCols / 2; ++c) {
      const int rr = r - r0;
      // The later tests override the earlier ones: bronze replaces the colour, odd replaces
      // bronze, and a gap replaces either.
      Role role = colourRole(shift + rr / 2);
      if (pattern == 0 ? rr % 2 == 0 && c % 2 == 0 : chance(rng, 45)) role = Role::Bronze;
      if (chance(rng, 6)) role = Role::Odd;
      // The column is drawn anew for every cell, so each has a one in five chance of being open; a
      // row can get several gaps or none.
      if (pattern == 0 && rr % 2 == 1 && c == draw(rng, 0, 4)) role = Role::Empty;
      s[r][c] = role;
    }
  mirror(s);
}

// --- Rings of blocks --------------------------------------------------------------------------

void paintRings(Sketch& s, Random& rng, const Knobs& k) {
  const int radius = std::clamp(draw(rng, 3, 4), 2, (k.rows - 2) / 2);
  const int rc = draw(rng, radius, std::max(radius, k.rows - 2 - radius));
  const int shift = draw(rng, 0, 3);
  // Off the middle by up to two columns, and round or square.
  const int off = draw(rng, -2, 2);
  const bool square = chance(rng, 35);
  const Role core = hardKind(k.difficulty < 0.5 ? 1 : 2);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // Columns are doubled so that the centre can lie between two of them. With off 0, columns 4
      // and 5 both have distance 0; with off 2, columns 6 and 7 do.
      const int dr = r - rc, dc = std::abs(2 * c - (kCols - 1 + 2 * off)) / 2;
      const int d = square ? std::max(std::abs(dr), dc) : std::abs(dr) + dc;
      // Two more rings of bricks are painted outside the ring of blocks.
      if (d > radius + 2) continue;
      if (d == radius) {
        // The ring, open underneath (and at the sides when easy).
        const bool below = dr > 0 && dc < k.opening;
        const bool side = k.difficulty < 0.5 && dr == 0;
        s[r][c] = below || side ? Role::Hole : Role::Wall;
      } else {
        s[r][c] = d == 0 ? core : colourRole(d + shift);
      }
    }
}

// --- Fortresses: bricks behind a wall with gates ------------------------------------------------

void paintFortress(Sketch& s, Random& rng, const Knobs& k) {
  // Kept off the grid's last row, so at least one row stays free under the gates.
  const int wall = std::min(kRows - 2, k.rows - 1 - draw(rng, 0, 1));
  const int r0 = draw(rng, 0, 1);
  const int shift = draw(rng, 0, 3);
  for (int r = r0; r < wall; ++r)
    for (int c = 0; c < kCols; ++c) s[r][c] = colourRole((r - r0) / 2 + shift);
  for (int c = 0; c < kCols; ++c) s[r0][c] = hardKind(k.difficulty < 0.5 ? 0 : 1);
  for (int c = 0; c < kCols; ++c) s[wall][c] = Role::Wall;
  // Gates, mirrored: two of them, or one wide one in the middle.
  const int op = k.opening;
  if (chance(rng, 50)) {
    // Column 0 stays a block and the gate ends at column 4 at the latest. With an opening of 2 it
    // starts at 1 to 3; a start at 3 joins its mirror image into one gate over columns 3 to 6.
    const int at = draw(rng, 1, kCols / 2 - op);
    for (int i = 0; i < op; ++i) s[wall][at + i] = s[wall][kCols - 1 - at - i] = Role::Hole;
  } else {
    for (int c = 0; c < kCols; ++c)
      if (fromMiddle(c) < op) s[wall][c] = Role::Hole;
  }
  // A second, inner wall when hard, its gates away from the outer ones:
  // at the edges behind a middle gate, in the middle behind side gates.
  if (k.difficulty > 0.65 && wall - r0 >= 6) {
    const int inner = r0 + (wall - r0) / 2;
    bool middleGate = false;
    // A hole in columns 3 to 6 counts as a middle gate, including side gates that were drawn close
    // to the middle.
    for (int c = 0; c < kCols; ++c) middleGate |= s[wall][c] == Role::Hole && fromMiddle(c) < 2;
    for (int c = 0; c < kCols; ++c) {
      // With an opening of 2, the edge gates are columns 0, 1, 8 and 9, and the middle gate is
      // columns 3 to 6.
      const bool gate = middleGate ? fromMiddle(c) > kCols / 2 - 1 - op : fromMiddle(c) < op;
      s[inner][c] = gate ? Role::Hole : Role::Wall;
    }
  }
}

// Entries that stop early leave the remaining members of Motif at their defaults.
constexpr Motif kMotifs[] = {
    {"invader", paintInvader, false, 31, true},
    {"cage", paintCage, true},
    {"corridors", paintCorridors, true},
    {"core", paintCore, false},
    {"stairs", paintStairs, false},
    {"checker", paintChecker, false},
    {"letters", paintLetters, false, 31, true},
    {"icon", paintIcon, false, 31, true},
    {"stripes", paintStripes, false},
    {"bonanza", paintBonanza, false},
    {"rings", paintRings, true},
    {"fortress", paintFortress, true},
    // One or two new ideas per band of fifty levels.
    {"pyramid", paintPyramid, false, 61},
    {"skyline", paintSkyline, false, 91},
    {"waves", paintWaves, false, 121},
    {"islands", paintIslands, false, 151},
    {"zigzag", paintZigzag, false, 181},
    {"target", paintTarget, false, 211},
    {"lattice", paintLattice, false, 241},
    {"arrow", paintArrow, false, 271},
    {"comb", paintComb, false, 301},
    {"maze", paintMaze, true, 331},
    {"spiral", paintSpiral, false, 361},
    {"clusters", paintClusters, false, 391},
};

} // namespace

// The table has static storage, so the returned view stays valid for the whole run.
std::span<const Motif> motifs() { return kMotifs; }

void addShelf(Sketch& s, Random& rng, const Knobs& k) {
  const int row = lowestRow(s) + 1 + draw(rng, 0, 1);
  // Gives up without a shelf when the design reaches too low, so that a row stays free beneath it.
  // The draw above has been consumed by then either way.
  if (row < 1 || row > kRows - 2) return;
  for (int c = 0; c < kCols; ++c)
    if (s[row][c] == Role::Empty) s[row][c] = Role::Wall;
  // Two gates, mirrored, of the opening's width, clear of the side walls.
  const int at = draw(rng, 1, kCols / 2 - k.opening);
  // Only cells that are blocks are opened, so a gate cannot remove a brick.
  for (int i = 0; i < k.opening; ++i) {
    Role& left = s[row][at + i];
    Role& right = s[row][kCols - 1 - at - i];
    if (left == Role::Wall) left = Role::Hole;
    if (right == Role::Wall) right = Role::Hole;
  }
}

void addStuds(Sketch& s, Random& rng, const Knobs& k) {
  // Studs come in mirrored pairs, so k.walls 5 places two pairs. The limit on tries ends the
  // search on a crowded sketch, which may then get fewer.
  for (int placed = 0, tries = 0; placed < k.walls / 2 && tries < 60; ++tries) {
    // Starting at row 1 keeps the look at the row above inside the grid.
    const int r = draw(rng, 1, std::min(kRows - 2, lowestRow(s) + 1));
    const int c = draw(rng, 0, kCols / 2 - 1);
    if (s[r][c] != Role::Empty || s[r][kCols - 1 - c] != Role::Empty) continue;
    if (!isBrick(s[r - 1][c]) && !isBrick(s[r - 1][kCols - 1 - c])) continue; // under a brick
    // Apart from other blocks: studs that join up would make a wall with
    // slots a ball can hardly find.
    auto wallBeside = [&](int cc) {
      return (cc > 0 && s[r][cc - 1] == Role::Wall) ||
             (cc < kCols - 1 && s[r][cc + 1] == Role::Wall);
    };
    // Column 4 is ruled out because its mirror image is column 5, right beside it, and the pair
    // would join up.
    if (wallBeside(c) || wallBeside(kCols - 1 - c) || c == kCols / 2 - 1) continue;
    s[r][c] = s[r][kCols - 1 - c] = Role::Wall;
    ++placed;
  }
}

} // namespace levels::gen
