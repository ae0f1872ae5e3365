#pragma once
// Brick kinds. The numbers are fixed; level-file codes map onto them.
#include <cstdint>

enum class TypeBrick : std::int32_t {
  empty = 0,
  blue = 1,
  green = 2,
  yellow = 3,
  red = 4,
  white = 5,
  purple = 6,
  silver = 7,
  bronze = 8,
  gold = 9,
  block = 10,
  other = 11,
};
