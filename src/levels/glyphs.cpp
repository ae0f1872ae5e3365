/*
 * Keeps every picture as a compile-time table of text rows and hands it out as a read-only view. A
 * letter is found by its distance from 'A', while the word and icon tables are returned whole for
 * the caller to pick from. Nothing is built or copied at run time: the views point into constants
 * that live as long as the program, so a caller may hold on to them. Moving an entry changes what
 * a given index returns.
 */
#include "levels/glyphs.h"

#include <array>

namespace levels::glyphs {
namespace {

using Rows = std::array<std::string_view, kLetterHeight>;

// The order must stay A to Z, since the position is the only link between a letter and its rows.
// With four columns there is no single middle one, so the upright of I, T and Y is two cells
// thick. Some letters differ by little: M has its two full rows one row higher than W, and V
// narrows one row before U does.
constexpr std::array<Rows, 26> kLetters{{
    {".##.", "#..#", "####", "#..#", "#..#"}, // A
    {"###.", "#..#", "###.", "#..#", "###."}, // B
    {".###", "#...", "#...", "#...", ".###"}, // C
    {"###.", "#..#", "#..#", "#..#", "###."}, // D
    {"####", "#...", "###.", "#...", "####"}, // E
    {"####", "#...", "###.", "#...", "#..."}, // F
    {".###", "#...", "#.##", "#..#", ".###"}, // G
    {"#..#", "#..#", "####", "#..#", "#..#"}, // H
    {"####", ".##.", ".##.", ".##.", "####"}, // I
    {"..##", "...#", "...#", "#..#", ".##."}, // J
    {"#..#", "#.#.", "##..", "#.#.", "#..#"}, // K
    {"#...", "#...", "#...", "#...", "####"}, // L
    {"#..#", "####", "####", "#..#", "#..#"}, // M
    {"#..#", "##.#", "#.##", "#..#", "#..#"}, // N
    {".##.", "#..#", "#..#", "#..#", ".##."}, // O
    {"###.", "#..#", "###.", "#...", "#..."}, // P
    {".##.", "#..#", "#..#", "#.##", ".###"}, // Q
    {"###.", "#..#", "###.", "#.#.", "#..#"}, // R
    {".###", "#...", ".##.", "...#", "###."}, // S
    {"####", ".##.", ".##.", ".##.", ".##."}, // T
    {"#..#", "#..#", "#..#", "#..#", ".##."}, // U
    {"#..#", "#..#", "#..#", ".##.", ".##."}, // V
    {"#..#", "#..#", "####", "####", "#..#"}, // W
    {"#..#", "#..#", ".##.", "#..#", "#..#"}, // X
    {"#..#", "#..#", ".##.", ".##.", ".##."}, // Y
    {"####", "...#", ".##.", "#...", "####"}, // Z
}};

// Each word uses capitals only, because a lower-case letter would get no rows from the alphabet.
// The array size is written out: when adding a word, raise it too, as a size left too large would
// leave empty words at the end.
constexpr std::array<std::string_view, 24> kWords{
    "GO", "UP", "HI", "OK", "NO", "ON", "BE", "DO", "OX", "YO", "WE", "ME",
    "MY", "IT", "AT", "AM", "US", "SO", "TO", "OH", "AH", "IF", "BY", "ZA",
};

// Icons: mostly mirror images of themselves, so that a level reads as a
// picture whichever way the generator turns it.
constexpr std::string_view kHeart[] = {
    ".aa....aa.", "abaa..aaaa", "abaaaaaaaa", "aaaaaaaaaa",
    ".aaaaaaaa.", "..aaaaaa..", "...aaaa...", "....aa....",
};
// Rows are padded with '.' to the full 10 columns here and in the other icons, which keeps the
// columns of a picture lined up.
constexpr std::string_view kStar[] = {
    "....aa....", "....aa....", "...abba...", "aaaabbaaaa",
    ".aaaggaaa.", "..aaaaaa..", "..aa..aa..", ".aa....aa.",
};
// The mouth is a curve in 'b': its ends, at columns 1 and 8, sit one row above the part at columns
// 2 to 7.
constexpr std::string_view kSmiley[] = {
    "..aaaaaa..", ".aaaaaaaa.", "aaoaaaaoaa", "aaoaaaaoaa", "aaaaaaaaaa",
    "abaaaaaaba", "aabbbbbbaa", ".aaaaaaaa.", "..aaaaaa..",
};
// Eyes and nose are gaps in the silver, not bricks of another colour.
constexpr std::string_view kSkull[] = {
    "..ssssss..", ".ssssssss.", "ss..ss..ss", "ss..ss..ss",
    "ssssssssss", ".sss..sss.", "..ssssss..", "..s.ss.s..",
};
constexpr std::string_view kCrab[] = {
    "..a....a..", "...a..a...", "..aaaaaa..", ".aaoaaoaa.",
    "aaaaaaaaaa", "a.aaaaaa.a", "a.a....a.a", "...a..a...",
};
// Both pupils sit on the left of their eyes, so a mirrored ghost looks the other way.
constexpr std::string_view kGhost[] = {
    "...aaaa...", "..aaaaaa..", ".aaaaaaaa.", ".abbaabba.", ".aobaaoba.",
    ".aaaaaaaa.", ".aaaaaaaa.", ".aaaaaaaa.", ".a.aa.aa.a",
};
constexpr std::string_view kMushroom[] = {
    "...aaaa...", "..abbaaa..", ".aabbaabb.", "aaaaaaabba", "aabbaaaaaa",
    "..cccccc..", "...cccc...", "...cccc...", "...cccc...",
};
constexpr std::string_view kTree[] = {
    "....aa....", "...aaaa...", "..aabaaa..", ".aaaaaaba.", "..aaaaaa..",
    ".aabaaaaa.", "aaaaaabaaa", "....zz....", "....zz....",
};
constexpr std::string_view kRocket[] = {
    "....aa....", "...aaaa...", "...abba...", "...aooa...", "...abba...",
    "..aaaaaa..", ".aa.aa.aa.", ".a..cc..a.", "....cc....",
};
constexpr std::string_view kHouse[] = {
    "....aa....", "...aaaa...", "..aaaaaa..", ".aaaaaaaa.", "aaaaaaaaaa",
    ".bbbbbbbb.", ".bccbbccb.", ".bccbbccb.", ".bbbzzbbb.", ".bbbzzbbb.",
};
// The bit sticks out to the right only, so turning this one over gives a visibly different
// picture.
constexpr std::string_view kKey[] = {
    "..aaaa....", ".aa..aa...", ".aa..aa...", "..aaaa....", "...aa.....",
    "...aa.....", "...aaaa...", "...aa.....", "...aaa....",
};
// Gold and silver only: none of these cells takes a colour from the level's palette.
constexpr std::string_view kCup[] = {
    "gggggggggg", "g.gggggg.g", "g.gggggg.g", ".ggggggg..", "..gggggg..",
    "...gggg...", "....gg....", "...ssss...", "..ssssss..",
};
constexpr std::string_view kGem[] = {
    "..aaaaaa..", ".abbaabba.", "aaaaaaaaaa", ".aaaaaaaa.",
    "..aaaaaa..", "...aaaa...", "....aa....",
};
// Faces left, with the eye at column 2 and the tail at the right edge.
constexpr std::string_view kFish[] = {
    "...aaaa...", "..aaaaaa.a", ".aoaaaaaaa", "aaaaaaaaa.",
    ".abbaaaaaa", "..aaaaaa.a", "...aaaa...",
};
constexpr std::string_view kCrown[] = {
    "g...gg...g", "gg..gg..gg", "gggggggggg", "gaggaggagg",
    "gggggggggg", "ssssssssss", "ssssssssss",
};
constexpr std::string_view kArrow[] = {
    "....aa....", "...aaaa...", "..aaaaaa..", ".aaaaaaaa.", "aaaaaaaaaa",
    "...bbbb...", "...bbbb...", "...bbbb...", "...bbbb...",
};
constexpr std::string_view kBell[] = {
    "....gg....", "...gggg...", "..gggggg..", "..gggggg..",
    "..gggggg..", ".gggggggg.", "gggggggggg", "....ss....",
};
constexpr std::string_view kMoon[] = {
    "...aaaa...", "..aaa.....", ".aaa......", ".aaa......",
    ".aaa......", ".aaa......", "..aaa.....", "...aaaa...",
};
constexpr std::string_view kFlower[] = {
    "...aa.....", "..aaaa.aa.", "...aa.aaaa", ".aa.ob.aa.", "aaaabo....",
    ".aa..cc...", ".....c....", "...c.c....", "....cc....",
};
constexpr std::string_view kCat[] = {
    "a........a", "aa......aa", "aaaaaaaaaa", "aoaaaaaaoa",
    "aaaaaaaaaa", "aaaabbaaaa", ".aaaaaaaa.", "..aaaaaa..",
};
constexpr std::string_view kSword[] = {
    "....ss....", "....ss....", "....ss....", "....ss....", "....ss....",
    "....ss....", "..gggggg..", "....zz....", "....zz....",
};
constexpr std::string_view kAnchor[] = {
    "....aa....", "...a..a...", "....aa....", "..aaaaaa..", "....aa....",
    "a...aa...a", "aa..aa..aa", ".aaaaaaaa.", "...aaaa...",
};

// Callers reach an icon only through this table, so a new picture needs an entry here as well as
// its array. Each span takes its row count from its array; heights therefore differ, from 7 rows
// for the gem to 10 for the house, and must be read from the span.
constexpr Icon kIcons[] = {
    {"heart", kHeart},   {"star", kStar},     {"smiley", kSmiley},     {"skull", kSkull},
    {"crab", kCrab},     {"ghost", kGhost},   {"mushroom", kMushroom}, {"tree", kTree},
    {"rocket", kRocket}, {"house", kHouse},   {"key", kKey},           {"cup", kCup},
    {"gem", kGem},       {"fish", kFish},     {"crown", kCrown},       {"arrow", kArrow},
    {"bell", kBell},     {"moon", kMoon},     {"flower", kFlower},     {"cat", kCat},
    {"sword", kSword},   {"anchor", kAnchor},
};

} // namespace

std::span<const std::string_view> letter(char ch) {
  // This check keeps the index below within 0 to 25: 'C' gives 2, while 'c', a digit or a space
  // returns an empty span.
  if (ch < 'A' || ch > 'Z') return {};
  return kLetters[static_cast<std::size_t>(ch - 'A')];
}

std::span<const std::string_view> words() { return kWords; }

std::span<const Icon> icons() { return kIcons; }

} // namespace levels::glyphs
