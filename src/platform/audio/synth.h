#pragma once
// The game's sounds, synthesized at start-up: short, distinct effects and
// a gentle music loop that repeats without a seam. Output is 16-bit mono
// at the rate asked for (every sound sits in the middle).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Every clip name synthesize() knows (the engine's clip names).
std::span<const std::string_view> clipNames();

// The clip, or nothing for an unknown name.
std::vector<std::int16_t> synthesize(std::string_view clip, int sampleRate);

} // namespace platform
