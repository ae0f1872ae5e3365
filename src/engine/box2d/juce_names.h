#pragma once
// The few JUCE names that JUCE's copy of Box2D 2.2.1 uses in place of
// Box2D's own: its integer types, a do-nothing for unused values, the
// assertion, and the time type the step timers hold. With these the
// library's sources build without JUCE itself.
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace juce {

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;

template <typename... T> constexpr void ignoreUnused(T&&...) noexcept {}

// Held by the step timers, which the game binds to no-ops (quiet_timer.cpp).
struct Time {};

} // namespace juce

#ifndef jassert
// Box2D's own checks (b2Assert): on in debug builds, as the library's are.
#define jassert(expression) assert(expression)
#endif
