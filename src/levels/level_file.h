#pragma once
// The level file format: cutting a level text into lines, reading its
// numbers, and what each grid code builds. Pure functions, no engine: the
// loader, the command-line tools and the tests all read levels through here.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/type_brick.h"

namespace levels {

inline constexpr int kRows = 14;
inline constexpr int kCols = 10;
inline constexpr int kHeaderLines = 5;
// A grid line must reach the last character of its tenth cell.
inline constexpr int kMinGridLine = 3 * (kCols - 1) + 2;

using Grid = std::array<std::array<int, kCols>, kRows>;

// The resource path of level n ("Levels/12").
std::string levelResourcePath(int n);

// Why a level text cannot be played. `line` is the line in the file as a
// text editor numbers it (from 1, empty lines included); 0 when the
// problem is not about one line (no such file).
struct LevelError {
  std::string reason;
  int line = 0;
};

// One line of a level text with its editor line number.
struct Line {
  std::string_view text;
  int number = 0;
};

// Cuts at line feeds and drops the empty pieces. Carriage returns stay in
// their line: a lone one is a line of its own.
std::vector<Line> cutLines(std::string_view text);

// A whole decimal signed 32-bit number with optional white space around
// it, or nothing.
std::optional<int> parseInt32(std::string_view s);
// The same, reading anything that is not such a number as 0.
inline int readNumber(std::string_view s) { return parseInt32(s).value_or(0); }

// Everything one level text sets, in file order. Fields the text does not
// reach stay unset; on an error, what was read before the failing line is
// kept, as the loader keeps it.
struct LevelText {
  // Lines 0 to 4: number, return limit, the three star thresholds.
  std::array<std::optional<int>, kHeaderLines> header;
  Grid grid{};
  int gridRows = 0; // rows 0..gridRows-1 were read from the text
  std::optional<LevelError> error;
};

LevelText parseLevel(std::string_view text);

// Line 1 of a level text (the return limit), or why there is none.
struct LimitResult {
  int limit = 0;
  std::optional<LevelError> error;
};
LimitResult readLimit(std::string_view text);

// The five header values of a level file, in file order.
struct LevelHeader {
  int number = 0, limit = 0, star1 = 0, star2 = 0, star3 = 0;
};

// A level text as the shipped files are written: the five header lines,
// then all 14 grid lines of ten two-character cells ("10 11 00 ..."), every
// line ending in a line feed. parseLevel reads it back unchanged.
std::string formatLevel(const LevelHeader& header, const Grid& grid);

// What a grid code builds.
bool buildsBrick(int code);     // everything but 0 and 99
bool countsTowardWin(int code); // a built brick other than a block (20)
// The kind a code gives its brick; nothing for codes whose brick keeps the
// template's own kind (and for the codes that build nothing).
std::optional<TypeBrick> kindOfCode(int code);
// The score a brick of this code yields from its first hit until it breaks
// (gold 200, silver 100, bronze 50, any other countable brick 20; 0 for
// blocks and empty cells). Every win scores at least the sum over its grid.
int pointsToClear(int code);

} // namespace levels
