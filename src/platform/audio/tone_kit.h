#pragma once
// What the synthesizer builds sounds from: a few waves, a buffer that
// notes and noise are mixed into (optionally wrapping round, for loops
// without a seam) and its conversion to 16-bit samples.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::tone {

constexpr float kTwoPi = 6.2831853f;

// A sine table: the music has many voices over many seconds.
struct SineTable {
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> v{};
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
  }
  float operator()(float phase) const { // phase in turns
    const float x = (phase - std::floor(phase)) * kSize;
    const int i = static_cast<int>(x);
    return v[i] + (v[i + 1] - v[i]) * (x - static_cast<float>(i));
  }
};
inline const SineTable kSine;

// tanh, near enough for a soft limiter and much cheaper.
inline float softClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

enum class Wave { Sine, Triangle, Soft, Bell };

inline float wave(Wave w, float phase) {
  const float p = phase - std::floor(phase);
  switch (w) {
  case Wave::Sine: return kSine(phase);
  case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
  case Wave::Soft: // a rounded square: bright, not harsh
    return softClip(3.0f * kSine(phase)) * 0.8f;
  case Wave::Bell:
    return kSine(phase) * 0.7f + kSine(phase * 2.76f) * 0.2f + kSine(phase * 5.4f) * 0.1f;
  }
  return 0;
}

// A mono buffer that notes are mixed into; with `wrap`, what runs past the
// end comes back in at the start (a loop without a seam).
struct Track {
  std::vector<float> s;
  int rate;
  bool wrap = false;

  Track(float seconds, int r)
      : s(static_cast<std::size_t>(seconds * static_cast<float>(r))), rate(r) {}
  void add(std::size_t i, float v) {
    if (i >= s.size()) {
      if (!wrap) return;
      i %= s.size();
    }
    s[i] += v;
  }
  // A note: attack, then an exponential decay; `slide` bends the pitch
  // from f to f * slide over the note.
  void note(float start, float length, float f, float amp, Wave w, float attack, float decay,
            float slide = 1, float vibrato = 0) {
    const std::size_t first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const int n = static_cast<int>(length * static_cast<float>(rate));
    const float dt = 1.0f / static_cast<float>(rate);
    // Decay and slide as per-sample factors: the music has many notes.
    const float fall = std::exp(-dt / decay);
    const float bend = std::pow(slide, 1.0f / static_cast<float>(std::max(n, 1)));
    const int tail = std::max(1, static_cast<int>(0.004f * static_cast<float>(rate)));
    float phase = 0, freq = f, level = 1;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) * dt;
      const float wobble = vibrato > 0 ? 1 + vibrato * kSine(t * 5.5f) : 1.0f;
      phase += freq * wobble * dt;
      freq *= bend;
      level *= fall;
      float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * level;
      if (n - i < tail)
        env *= static_cast<float>(n - i) / static_cast<float>(tail); // no click at the end
      add(first + static_cast<std::size_t>(i), amp * env * wave(w, phase));
    }
  }
  // A burst of noise, brightened (hi-hats, ticks).
  void noise(float start, float length, float amp, float decay, std::uint32_t seed) {
    const std::size_t first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const int n = static_cast<int>(length * static_cast<float>(rate));
    float last = 0;
    for (int i = 0; i < n; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1;
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      add(first + static_cast<std::size_t>(i), amp * std::exp(-t / decay) * (white - last));
      last = white;
    }
  }
};

inline float midi(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

inline std::vector<std::int16_t> toPcm(const Track& t, int outRate, float gain) {
  // Upsamples by linear interpolation when the track was made slower.
  const double step = static_cast<double>(t.rate) / outRate;
  const std::size_t frames = static_cast<std::size_t>(static_cast<double>(t.s.size()) / step);
  std::vector<std::int16_t> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i) * step;
    const std::size_t j = static_cast<std::size_t>(x);
    const float a = t.s[j];
    const float b = t.wrap ? t.s[(j + 1) % t.s.size()] : (j + 1 < t.s.size() ? t.s[j + 1] : 0.0f);
    const float v = softClip((a + (b - a) * static_cast<float>(x - static_cast<double>(j))) * gain);
    const auto q = static_cast<std::int16_t>(std::lround(v * 32000.0f));
    out[i] = q;
  }
  return out;
}

} // namespace platform::tone
