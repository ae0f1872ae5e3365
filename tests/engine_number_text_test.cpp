// Numbers as text, the same on every platform: the shortest text that reads
// back, in std::to_chars's layout, and the stand-ins of the builds whose
// C++ library lacks floating-point <charconv> (the web's) held to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/number_text.h"

namespace {

// writeShortest returns the end of what it wrote and no terminator is relied on, so the string is
// built from the range buf to r.ptr. A failure is recorded but doesn't stop the caller.
template <class T> std::string written(T v) {
  char buf[64];
  const auto r = engine::writeShortest(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

template <class T> std::string writtenPortably(T v) {
  char buf[64];
  const auto r = engine::portable::writeShortest(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

// Comparing bits rather than values keeps 0.0 and -0.0 apart, which == would call equal. Bits must
// be as wide as T, because sizeof bits bytes are read from v.
template <class Bits, class T> Bits bitsOf(T v) {
  Bits bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The shorter layout wins and a tie goes to the fixed one: 0.001 is five characters, as is 1e-03,
// so it stays fixed, while 0.0001 takes six against five for 1e-04. A fixed whole number shows its
// exact digits: 17353289728 has 11 characters, against 12 for 1.735329e+10.
TEST(NumberText, WritesTheShortestFormFixedOrScientificWhicheverIsShorter) {
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {123000.0, "123000"},
      {1e15, "1e+15"},
      {1e20, "1e+20"},
      {1.5e300, "1.5e+300"},
      {1e-7, "1e-07"},
      {0.0001, "1e-04"},
      {0.001, "0.001"},
      {0.30000000000000004, "0.30000000000000004"},
      {5e-324, "5e-324"},
      {1798189200.75, "1798189200.75"},
      {1180591620717411303424.0, "1180591620717411303424"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : doubles) {
    EXPECT_EQ(written(c.value), c.text);
    EXPECT_EQ(writtenPortably(c.value), c.text);
  }
  const struct {
    float value;
    const char* text;
  } floats[] = {
      {0.1f, "0.1"}, {1e-5f, "1e-05"},  {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"},
      {0.3f, "0.3"}, {-7.25f, "-7.25"}, {1.4e-45f, "1e-45"},       {17353289728.0f, "17353289728"},
  };
  for (const auto& c : floats) {
    EXPECT_EQ(written(c.value), c.text);
    EXPECT_EQ(writtenPortably(c.value), c.text);
  }
}

TEST(NumberText, StandInsGiveTheLibrarysTextAndValuesForAnyBits) {
  // The fixed seed makes a failing case come back on each run and platform, since the standard
  // defines this generator's output.
  std::mt19937_64 bits(2027);
  for (int i = 0; i < 5000; ++i) {
    const std::uint64_t b = bits();
    double d;
    std::memcpy(&d, &b, sizeof d);
    float f;
    const auto b32 = static_cast<std::uint32_t>(b >> 32);
    std::memcpy(&f, &b32, sizeof f);
    // Every other case a whole number, where the fixed form has all digits.
    if (i % 2 == 1) {
      // The shift of 0 to 39 bits varies the size of the whole numbers, from at most 25
      // significant bits up to the full 64.
      d = static_cast<double>(b >> (b % 40));
      f = static_cast<float>(d);
    }
    if (d != d || f != f) continue; // NaN's text has no digits to compare
    const std::string dt = written(d), ft = written(f);
    ASSERT_EQ(writtenPortably(d), dt);
    ASSERT_EQ(writtenPortably(f), ft);

    // The reads' results are not checked here; the bit comparisons below show whether the text
    // gave back the same number.
    double dBack = 0, dBackPortably = 0;
    float fBack = 0, fBackPortably = 0;
    engine::readNumber(dt.data(), dt.data() + dt.size(), dBack);
    engine::portable::readNumber(dt.data(), dt.data() + dt.size(), dBackPortably);
    engine::readNumber(ft.data(), ft.data() + ft.size(), fBack);
    engine::portable::readNumber(ft.data(), ft.data() + ft.size(), fBackPortably);
    ASSERT_EQ(bitsOf<std::uint64_t>(dBack), bitsOf<std::uint64_t>(d)) << dt;
    ASSERT_EQ(bitsOf<std::uint64_t>(dBackPortably), bitsOf<std::uint64_t>(d)) << dt;
    ASSERT_EQ(bitsOf<std::uint32_t>(fBack), bitsOf<std::uint32_t>(f)) << ft;
    ASSERT_EQ(bitsOf<std::uint32_t>(fBackPortably), bitsOf<std::uint32_t>(f)) << ft;
  }
}

TEST(NumberText, ReadsDecimalsAsTheLibraryDoesAndStopsWhereTheNumberEnds) {
  const struct {
    const char* text;
    // An exponent without digits is not part of the number, so "1e" uses one character, and
    // "0.1e-2 " stops at 6, before the space.
    std::size_t used; // 0: no number
  } cases[] = {{"12", 2}, {"-0.5", 4}, {"1e3", 3}, {"2.5x", 3},   {"1e", 1},
               {"x1", 0}, {"", 0},     {".5", 2},  {"0.1e-2 ", 6}};
  for (const auto& c : cases) {
    const std::string text = c.text;
    double value = 0, portably = 0;
    const auto r = engine::readNumber(text.data(), text.data() + text.size(), value);
    const auto p = engine::portable::readNumber(text.data(), text.data() + text.size(), portably);
    const std::size_t used =
        r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - text.data()) : 0;
    EXPECT_EQ(used, c.used) << text;
    EXPECT_EQ(p.ec, r.ec) << text;
    // After a failed read only the error codes are compared; the end pointers and values count
    // only when a number was read.
    if (r.ec == std::errc{}) {
      EXPECT_EQ(p.ptr, r.ptr) << text;
      EXPECT_EQ(bitsOf<std::uint64_t>(portably), bitsOf<std::uint64_t>(value)) << text;
    }
  }
}

} // namespace
