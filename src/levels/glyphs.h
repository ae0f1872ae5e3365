#pragma once
// Pixel art the level generator lays out in bricks: a 4 x 5 alphabet and a
// set of small icons. Each picture is rows of characters, one per cell:
//   '.' nothing   'a' 'b' 'c' colours of the level's palette
//   'z' bronze    's' silver    'g' gold    '#' block    'o' odd brick
#include <span>
#include <string_view>

namespace levels::glyphs {

inline constexpr int kLetterWidth = 4;
inline constexpr int kLetterHeight = 5;

// The rows of capital letter `ch` (A to Z), in '#' and '.'; empty for any
// other character.
std::span<const std::string_view> letter(char ch);

// Two-letter words to spell.
std::span<const std::string_view> words();

struct Icon {
  std::string_view name;
  std::span<const std::string_view> rows; // each at most 10 wide
};
std::span<const Icon> icons();

} // namespace levels::glyphs
