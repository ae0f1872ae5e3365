// The level text format read without the engine: line cutting, numbers,
// grid cells, the failures with their editor line numbers, and the codes.
#include "levels/level_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using levels::cutLines;
using levels::parseInt32;
using levels::parseLevel;

// Ten two-character cells and nine separators make exactly 29 characters, the shortest line the
// grid accepts. The length cases below add to this row and cut from it.
const std::string kRow10 = "10 10 10 10 10 10 10 10 10 10";
const std::string kEmptyRow = "00 00 00 00 00 00 00 00 00 00";
const std::string kHeader = "1\n30\n100\n200\n300\n";

// A grid line whose first cell is `cell` and whose other cells are 10.
std::string rowStartingWith(const std::string& cell) { return cell + kRow10.substr(2); }

// Each copy ends in a line feed, so another line can follow the result directly. With `times` 0
// the result is empty.
std::string repeatLine(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line + "\n";
  return out;
}

// ---- Numbers ----------------------------------------------------------------

struct NumberCase {
  std::string text;
  // Empty when the text is no number, which keeps a failed read apart from a real 0 such as the
  // one "00" gives.
  std::optional<int> value;
};

class LevelFileNumber : public testing::TestWithParam<NumberCase> {};

// The optionals are compared whole, so a case fails on a wrong number and also on a number where
// none should be read.
TEST_P(LevelFileNumber, ReadsWholeSigned32BitDecimals) {
  EXPECT_EQ(parseInt32(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// White space around the number and zeros in front are allowed, and the range ends exactly at the
// 32-bit limits. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an
// int before the minus applies. The "5" after the non-breaking space is a string of its own, since
// the hex escape before it would otherwise take it as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelFileNumber,
    testing::Values(NumberCase{"12", 12}, NumberCase{" 7", 7}, NumberCase{"7 ", 7},
                    NumberCase{"\t-3\r", -3}, NumberCase{"\v\f+5 \n", 5}, NumberCase{"00", 0},
                    NumberCase{"0000000000042", 42}, NumberCase{"2147483647", 2147483647},
                    NumberCase{"-2147483648", -2147483647 - 1},
                    // Not a number: each reads as 0 in a level, never an error.
                    NumberCase{"2147483648", std::nullopt}, NumberCase{"-2147483649", std::nullopt},
                    NumberCase{"99999999999999999999", std::nullopt}, NumberCase{"", std::nullopt},
                    NumberCase{"  ", std::nullopt}, NumberCase{"ab", std::nullopt},
                    NumberCase{"1a", std::nullopt}, NumberCase{"1 2", std::nullopt},
                    NumberCase{"- 1", std::nullopt}, NumberCase{"-", std::nullopt},
                    NumberCase{"+-1", std::nullopt}, NumberCase{"1.5", std::nullopt},
                    NumberCase{"0x1F", std::nullopt},
                    // Non-breaking space and a full-width digit are not ASCII.
                    NumberCase{std::string("\xC2\xA0") + "5", std::nullopt},
                    NumberCase{"\xEF\xBC\x95", std::nullopt}));

// ---- Lines --------------------------------------------------------------------

struct CutCase {
  // Used as the suffix of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  std::string name;
  std::string text;
  std::vector<std::pair<std::string, int>> lines; // text and editor line number
};

class LevelFileCut : public testing::TestWithParam<CutCase> {};

// Each piece is turned into a std::string so that the collected pairs have the type of the
// expected ones and compare in one go, order included.
TEST_P(LevelFileCut, DropsEmptyPiecesAndKeepsEditorLineNumbers) {
  std::vector<std::pair<std::string, int>> got;
  for (const auto& l : cutLines(GetParam().text)) got.emplace_back(std::string(l.text), l.number);
  EXPECT_EQ(got, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Level, LevelFileCut,
    testing::Values(
        CutCase{"Empty", "", {}}, CutCase{"OnlyLineFeeds", "\n\n\n", {}},
        CutCase{"NoFinalLineFeed", "a\nb", {{"a", 1}, {"b", 2}}},
        CutCase{"EmptyLinesCountInNumbers", "\na\n\n\nb\n", {{"a", 2}, {"b", 5}}},
        CutCase{"CarriageReturnStays", "a\r\n\r\nb\r\n", {{"a\r", 1}, {"\r", 2}, {"b\r", 3}}},
        CutCase{"LoneCarriageReturnsDoNotCut", "a\rb\r", {{"a\rb\r", 1}}},
        CutCase{"NotTrimmed", "  a \n\t\n", {{"  a ", 1}, {"\t", 2}}}),
    [](const auto& info) { return info.param.name; });

// ---- Grid cells -------------------------------------------------------------

struct CellCase {
  std::string cell;
  int value;
};

class LevelFileCell : public testing::TestWithParam<CellCase> {};

// Only the first cell varies. Its neighbour, still 10, shows that an odd cell neither fails the
// line nor shifts the cells after it.
TEST_P(LevelFileCell, ReadsTheTwoCharactersOfEachCell) {
  const auto level = parseLevel(kHeader + rowStartingWith(GetParam().cell) + "\n");
  ASSERT_FALSE(level.error) << level.error->reason;
  ASSERT_EQ(level.gridRows, 1);
  EXPECT_EQ(level.grid[0][0], GetParam().value) << '"' << GetParam().cell << '"';
  EXPECT_EQ(level.grid[0][1], 10);
}

// The two characters must make a number together: "1x" reads 0, not 1, while a blank on either
// side is allowed. Two characters can hold values from -9 to 99, and both ends are tried.
INSTANTIATE_TEST_SUITE_P(Level, LevelFileCell,
                         testing::Values(CellCase{" 0", 0}, CellCase{"0 ", 0}, CellCase{"00", 0},
                                         CellCase{"  ", 0}, CellCase{"ab", 0}, CellCase{"1x", 0},
                                         CellCase{"-1", -1}, CellCase{"-9", -9}, CellCase{" 7", 7},
                                         CellCase{"7 ", 7}, CellCase{"+5", 5}, CellCase{"99", 99},
                                         CellCase{"23", 23}, CellCase{"\t5", 5}));

// Cell c takes characters 3c and 3c + 1, and the one at 3c + 2 is ignored. Hence the dash in
// "20-21" is no minus sign: cell 7 starts after it, at character 21, and reads 21.
TEST(LevelFileGrid, CellsSitAtEveryThirdCharacterWhateverTheSeparator) {
  const auto level = parseLevel(kHeader + "10,11;12|13x14 15.20-21_22/23\n");
  ASSERT_FALSE(level.error);
  const std::array<int, 10> expected{10, 11, 12, 13, 14, 15, 20, 21, 22, 23};
  EXPECT_EQ(level.grid[0], expected);
}

TEST(LevelFileGrid, CountsCharactersNotBytes) {
  // "é" is two bytes but one character: the row still has its ten cells.
  const auto level = parseLevel(kHeader + "\xC3\xA9" + "0 11 12 13 14 15 20 21 22 23\n");
  ASSERT_FALSE(level.error) << level.error->reason;
  // The first cell holds "é0", which is no number, so it reads 0.
  EXPECT_EQ(level.grid[0][0], 0);
  // Cut by bytes, this cell would start at the space before 11 and read 1, and the last cell would
  // read 2 in the same way.
  EXPECT_EQ(level.grid[0][1], 11);
  EXPECT_EQ(level.grid[0][9], 23);
}

struct LengthCase {
  std::string name;
  std::string line;
  bool loads;
};

class LevelFileLineLength : public testing::TestWithParam<LengthCase> {};

// Characters past the last cell are not read as an eleventh one, and a short line is refused
// rather than filled up with empty cells.
TEST_P(LevelFileLineLength, NeedsTwentyNineCharactersAndIgnoresTheRest) {
  const auto level = parseLevel(kHeader + GetParam().line + "\n");
  EXPECT_EQ(!level.error, GetParam().loads);
  if (GetParam().loads) {
    EXPECT_EQ(level.gridRows, 1);
    EXPECT_EQ(level.grid[0][9], 10);
  } else {
    EXPECT_EQ(level.error->line, 6);
    EXPECT_NE(level.error->reason.find("shorter than 29"), std::string::npos);
  }
}

// The boundary is tried from both sides: 29 characters load, 28 do not. A lone carriage return and
// a line of blanks are not empty, so they are not dropped: they count as grid lines and fail for
// their length.
INSTANTIATE_TEST_SUITE_P(Level, LevelFileLineLength,
                         testing::Values(LengthCase{"Exactly29", kRow10, true},
                                         LengthCase{"Is35", kRow10 + "ZZ 99\r", true},
                                         LengthCase{"CrLfEnd", kRow10 + "\r", true},
                                         LengthCase{"Is28", kRow10.substr(0, 28), false},
                                         LengthCase{"LoneCarriageReturn", "\r", false},
                                         LengthCase{"Blank", "   ", false}),
                         [](const auto& info) { return info.param.name; });

// ---- Whole files --------------------------------------------------------------

TEST(LevelFileParse, ReadsHeaderAndRowsTopFirst) {
  // The three rows differ in their first cell (10, 0, 23), so a wrong order would show. The row of
  // empty cells still counts in gridRows.
  const auto level = parseLevel("7\n25\n100\n250\n400\n" + kRow10 + "\n" + kEmptyRow + "\n" +
                                rowStartingWith("23") + "\n");
  ASSERT_FALSE(level.error);
  EXPECT_EQ(level.header[0], 7);
  EXPECT_EQ(level.header[1], 25);
  EXPECT_EQ(level.header[2], 100);
  EXPECT_EQ(level.header[3], 250);
  EXPECT_EQ(level.header[4], 400);
  EXPECT_EQ(level.gridRows, 3);
  EXPECT_EQ(level.grid[0][0], 10);
  EXPECT_EQ(level.grid[1][0], 0);
  EXPECT_EQ(level.grid[2][0], 23);
  // Rows that the text does not give must read as empty cells, since the grid has its full height
  // whatever the file holds.
  for (int r = 3; r < levels::kRows; ++r)
    for (int c = 0; c < levels::kCols; ++c) EXPECT_EQ(level.grid[r][c], 0);
}

// Each line must be a number as a whole: "9x" does not read 9, nor does "1 000" read 1 or 1000.
// The line with a single blank is not empty, so it keeps its place as header[1].
TEST(LevelFileParse, HeaderValuesThatAreNotNumbersReadZero) {
  const auto level = parseLevel("one\n \nx9\n9x\n1 000\n");
  ASSERT_FALSE(level.error);
  for (const auto& v : level.header) EXPECT_EQ(v, 0);
}

// Running out of lines inside the header is no error: the values read so far stay, and those
// without a line test false.
TEST(LevelFileParse, ShortFileReachesOnlyItsLines) {
  const auto level = parseLevel("1\n30\n100\n");
  ASSERT_FALSE(level.error);
  EXPECT_EQ(level.header[1], 30);
  EXPECT_EQ(level.header[2], 100);
  EXPECT_FALSE(level.header[3]);
  EXPECT_FALSE(level.header[4]);
  EXPECT_EQ(level.gridRows, 0);
}

TEST(LevelFileParse, FourteenGridLinesLoadAndAFifteenthFails) {
  const auto full = parseLevel(kHeader + repeatLine(kRow10, 14));
  ASSERT_FALSE(full.error);
  EXPECT_EQ(full.gridRows, 14);

  // Empty lines still count in the line number given back.
  const auto over = parseLevel(kHeader + "\n" + repeatLine(kRow10, 14) + "\n" + kRow10 + "\n");
  ASSERT_TRUE(over.error);
  EXPECT_EQ(over.error->line, 22);
  EXPECT_EQ(over.error->reason, "more than 14 grid lines");
  EXPECT_EQ(over.gridRows, 14); // what was read before stays
}

TEST(LevelFileParse, FailingGridLineKeepsTheRowsBeforeIt) {
  const auto level =
      parseLevel(kHeader + kRow10 + "\n\n" + rowStartingWith("23") + "\n" + "10 10\n" + kRow10);
  ASSERT_TRUE(level.error);
  EXPECT_EQ(level.error->line, 9);
  EXPECT_EQ(level.header[1], 30);
  EXPECT_EQ(level.gridRows, 2);
  EXPECT_EQ(level.grid[1][0], 23);
  EXPECT_EQ(level.grid[2][0], 0); // the failing line stores nothing
}

// Empty lines are put before, inside and after the header and between the rows, and none of them
// may move a value or a row.
TEST(LevelFileParse, EmptyLinesWithLineFeedEndingsAreSkipped) {
  const std::string plain = kHeader + kRow10 + "\n" + rowStartingWith("21") + "\n";
  const std::string spaced =
      "\n1\n\n30\n100\n200\n300\n\n\n" + kRow10 + "\n\n" + rowStartingWith("21") + "\n\n\n";
  const auto a = parseLevel(plain);
  const auto b = parseLevel(spaced);
  ASSERT_FALSE(a.error);
  ASSERT_FALSE(b.error);
  EXPECT_EQ(a.header, b.header);
  EXPECT_EQ(a.grid, b.grid);
  EXPECT_EQ(a.gridRows, b.gridRows);
}

struct CrLfCase {
  std::string name;
  std::string text;
  int failingLine; // 0: loads
};

class LevelFileCrLf : public testing::TestWithParam<CrLfCase> {};

// The carriage return ending a header line is trimmed as white space. At the end of a row it is
// the thirtieth character, past the last cell, so a text that loads must equal its line-feed twin.
TEST_P(LevelFileCrLf, ReadsLikeLineFeedsUnlessALineIsEmpty) {
  const auto level = parseLevel(GetParam().text);
  if (GetParam().failingLine == 0) {
    ASSERT_FALSE(level.error) << level.error->reason;
    const auto lf = parseLevel(kHeader + kRow10 + "\n" + rowStartingWith("22") + "\n");
    EXPECT_EQ(level.header, lf.header);
    EXPECT_EQ(level.grid, lf.grid);
  } else {
    ASSERT_TRUE(level.error);
    EXPECT_EQ(level.error->line, GetParam().failingLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Level, LevelFileCrLf,
    testing::Values(
        CrLfCase{"NoEmptyLine",
                 "1\r\n30\r\n100\r\n200\r\n300\r\n" + kRow10 + "\r\n" + rowStartingWith("22") +
                     "\r\n",
                 0},
        // Among the header the lone CR reads 0 and pushes the last header
        // line into the grid, where it is too short.
        CrLfCase{"EmptyLineInHeader", "1\r\n30\r\n\r\n100\r\n200\r\n300\r\n" + kRow10 + "\r\n", 6},
        CrLfCase{"EmptyLineInGrid",
                 "1\r\n30\r\n100\r\n200\r\n300\r\n" + kRow10 + "\r\n\r\n" + kRow10 + "\r\n", 7}),
    [](const auto& info) { return info.param.name; });

// There are just five pieces in all, so nothing is pushed into the grid and the shift brings no
// error: 0 lands in header[2], and 100 and 200 each move one place on.
TEST(LevelFileParse, AnEmptyLineWithACarriageReturnInTheHeaderShiftsIt) {
  const auto level = parseLevel("1\r\n30\r\n\r\n100\r\n200\r\n");
  ASSERT_FALSE(level.error);
  EXPECT_EQ(level.header[2], 0);
  EXPECT_EQ(level.header[3], 100);
  EXPECT_EQ(level.header[4], 200);
}

// Without the mark its line is empty and is dropped. Counted as text, it would take header[0], and
// header[1] would read 1 instead of 30.
TEST(LevelFileParse, ByteOrderMarkIsNotText) {
  const auto level = parseLevel("\xEF\xBB\xBF\n1\n30\n100\n200\n300\n" + kRow10 + "\n");
  ASSERT_FALSE(level.error);
  EXPECT_EQ(level.header[1], 30);
  EXPECT_EQ(level.grid[0][0], 10);
}

TEST(LevelFileParse, RefusesWhatIsNotUtf8TextAtItsLine) {
  // In order: a byte UTF-8 never uses, a lead byte without its second byte, an overlong form, a
  // surrogate half and a zero byte. The last needs its length given, or the string would end at
  // the zero.
  for (const std::string& bad : {std::string("\xFF"), std::string("\xC3"), std::string("\xC0\xAF"),
                                 std::string("\xED\xA0\x80"), std::string("a\0b", 3)}) {
    const auto level = parseLevel(kHeader + "\n" + bad + kRow10 + "\n");
    ASSERT_TRUE(level.error);
    EXPECT_EQ(level.error->line, 7);
    EXPECT_EQ(level.gridRows, 0);
  }
}

// ---- The return limit alone -------------------------------------------------

TEST(LevelFileLimit, IsLineOneByTheSameRules) {
  // Lines are counted from zero after the empty ones are dropped, so "3" is line zero and the
  // padded 45 is line one.
  EXPECT_EQ(levels::readLimit("\n3\n\n 45 \r\n").limit, 45);
  EXPECT_EQ(levels::readLimit("3\nmany\n").limit, 0);
  EXPECT_FALSE(levels::readLimit("3\nmany\n").error);
  // A broken grid does not matter here.
  EXPECT_EQ(levels::readLimit("3\n12\n1\n2\n3\n10 10\n").limit, 12);
}

// Empty lines do not count, so two line feeds are no better than no text. The error is what tells
// these texts from a limit that merely reads 0.
TEST(LevelFileLimit, FailsBelowTwoLines) {
  for (const std::string_view text : {"", "\n\n", "3\n"}) {
    const auto read = levels::readLimit(text);
    EXPECT_TRUE(read.error) << '"' << text << '"';
    EXPECT_EQ(read.limit, 0);
  }
}

// ---- Codes ----------------------------------------------------------------------

struct CodeCase {
  int code;
  bool builds;
  bool counts;
  // Empty both for codes that build nothing and for those that keep the template's kind; `builds`
  // tells the two apart.
  std::optional<TypeBrick> kind;
};

class LevelFileCode : public testing::TestWithParam<CodeCase> {};

TEST_P(LevelFileCode, MapsToBrickCountAndKind) {
  const auto& p = GetParam();
  EXPECT_EQ(levels::buildsBrick(p.code), p.builds) << p.code;
  EXPECT_EQ(levels::countsTowardWin(p.code), p.counts) << p.code;
  EXPECT_EQ(levels::kindOfCode(p.code), p.kind) << p.code;
}

// Of these codes, 20 alone builds a brick that does not count toward the win. The codes without a
// kind of their own sit at the edges of the named ranges: 9 and 16 around 10 to 15, 19 and 24
// around 20 to 23, and 98 just below the empty 99.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelFileCode,
    testing::Values(
        CodeCase{0, false, false, std::nullopt}, CodeCase{99, false, false, std::nullopt},
        CodeCase{10, true, true, TypeBrick::blue}, CodeCase{11, true, true, TypeBrick::green},
        CodeCase{12, true, true, TypeBrick::white}, CodeCase{13, true, true, TypeBrick::purple},
        CodeCase{14, true, true, TypeBrick::red}, CodeCase{15, true, true, TypeBrick::yellow},
        CodeCase{20, true, false, TypeBrick::block}, CodeCase{21, true, true, TypeBrick::bronze},
        CodeCase{22, true, true, TypeBrick::silver}, CodeCase{23, true, true, TypeBrick::gold},
        // The rest build counted bricks of the template's own kind.
        CodeCase{-9, true, true, std::nullopt}, CodeCase{-1, true, true, std::nullopt},
        CodeCase{1, true, true, std::nullopt}, CodeCase{9, true, true, std::nullopt},
        CodeCase{16, true, true, std::nullopt}, CodeCase{19, true, true, std::nullopt},
        CodeCase{24, true, true, std::nullopt}, CodeCase{98, true, true, std::nullopt}));

// The number is not padded and no file extension is added.
TEST(LevelFilePath, IsLevelsSlashNumber) {
  EXPECT_EQ(levels::levelResourcePath(12), "Levels/12");
  EXPECT_EQ(levels::levelResourcePath(1), "Levels/1");
}

} // namespace
