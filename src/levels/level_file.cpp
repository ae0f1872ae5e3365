#include "levels/level_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace levels {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Byte length of the UTF-8 sequence starting at s[i], or 0 when it is not
// a valid one (overlong forms, surrogates and values past U+10FFFF too).
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  std::uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!isContinuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Level texts are UTF-8; a file that is not (a binary or a file saved in
// another encoding) is refused at the line where it stops being text.
std::optional<LevelError> checkText(std::string_view text) {
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\0') return LevelError{"not a text file (holds a NUL byte)", line};
    const std::size_t len = sequenceLength(text, i);
    if (len == 0) return LevelError{"not UTF-8 text", line};
    if (text[i] == '\n') ++line;
    i += len;
  }
  return std::nullopt;
}

// A byte-order mark is an encoding marker, not part of the text.
std::string_view withoutBom(std::string_view text) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

// Byte offsets where the first N characters of a valid UTF-8 line start;
// when the line is shorter, the slot after its last character holds its
// end. Returns how many characters were seen (at most N).
template <std::size_t N>
std::size_t characterStarts(std::string_view s, std::array<std::size_t, N>& at) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (count < N && i < s.size()) {
    at[count++] = i;
    i += std::max<std::size_t>(sequenceLength(s, i), 1);
  }
  if (count < N) at[count] = i;
  return count;
}

std::string shortLineReason(std::string_view line, std::size_t characters) {
  if (line == "\r")
    return "grid line shorter than 29 characters (an empty line in a file with CR LF line ends "
           "is a line of its own)";
  return "grid line shorter than 29 characters (" + std::to_string(characters) + ")";
}

// Reads one grid line into `row`, or says why it cannot be one.
std::optional<LevelError> readGridLine(const Line& line, std::array<int, kCols>& row) {
  // Where positions 0..29 start (29: just past the last cell, also when
  // the line ends there).
  std::array<std::size_t, kMinGridLine + 1> at{};
  const std::size_t characters = characterStarts(line.text, at);
  if (characters < static_cast<std::size_t>(kMinGridLine)) {
    return LevelError{shortLineReason(line.text, characters), line.number};
  }
  for (int c = 0; c < kCols; ++c) {
    const std::size_t from = at[3 * c];
    const std::size_t to = at[3 * c + 2];
    row[c] = readNumber(line.text.substr(from, to - from));
  }
  return std::nullopt;
}

} // namespace

std::string levelResourcePath(int n) { return "Levels/" + std::to_string(n); }

std::vector<Line> cutLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    if (end > begin) lines.push_back({text.substr(begin, end - begin), number});
    ++number;
    begin = end + 1;
  }
  return lines;
}

std::optional<int> parseInt32(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  // One past the largest magnitude, so that INT32_MIN still fits.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < n && isDigit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (i == firstDigit) return std::nullopt;
  while (i < n && isBlank(s[i])) ++i;
  if (i != n) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<int>(value);
}

LevelText parseLevel(std::string_view text) {
  LevelText out;
  if (auto bad = checkText(text)) {
    out.error = std::move(bad);
    return out;
  }
  const std::vector<Line> lines = cutLines(withoutBom(text));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (i < kHeaderLines) {
      out.header[i] = readNumber(line.text);
      continue;
    }
    const std::size_t row = i - kHeaderLines;
    if (row >= kRows) {
      out.error = LevelError{"more than 14 grid lines", line.number};
      return out;
    }
    if (auto bad = readGridLine(line, out.grid[row])) {
      out.error = std::move(bad);
      return out;
    }
    out.gridRows = static_cast<int>(row) + 1;
  }
  return out;
}

LimitResult readLimit(std::string_view text) {
  if (auto bad = checkText(text)) return {0, std::move(bad)};
  const std::vector<Line> lines = cutLines(withoutBom(text));
  if (lines.size() < 2) return {0, LevelError{"no return limit: fewer than two lines", 0}};
  return {readNumber(lines[1].text), std::nullopt};
}

bool buildsBrick(int code) { return code != 0 && code != 99; }

bool countsTowardWin(int code) { return buildsBrick(code) && code != 20; }

std::optional<TypeBrick> kindOfCode(int code) {
  switch (code) {
  case 10: return TypeBrick::blue;
  case 11: return TypeBrick::green;
  case 12: return TypeBrick::white;
  case 13: return TypeBrick::purple;
  case 14: return TypeBrick::red;
  case 15: return TypeBrick::yellow;
  case 20: return TypeBrick::block;
  case 21: return TypeBrick::bronze;
  case 22: return TypeBrick::silver;
  case 23: return TypeBrick::gold;
  default: return std::nullopt;
  }
}

int pointsToClear(int code) {
  if (!countsTowardWin(code)) return 0;
  switch (code) {
  case 23: return 200;
  case 22: return 100;
  case 21: return 50;
  default: return 20;
  }
}

std::string formatLevel(const LevelHeader& header, const Grid& grid) {
  std::string out;
  for (int v : {header.number, header.limit, header.star1, header.star2, header.star3})
    out += std::to_string(v) + '\n';
  for (const auto& row : grid) {
    for (int c = 0; c < kCols; ++c) {
      // Two characters per cell: "07", "23", "-1"; the format holds -9..99.
      const int v = std::clamp(row[c], -9, 99);
      std::string cell = std::to_string(v);
      if (cell.size() < 2) cell.insert(0, 1, '0');
      out += cell;
      out += c + 1 < kCols ? ' ' : '\n';
    }
  }
  return out;
}

} // namespace levels
