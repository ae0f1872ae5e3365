#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio.h"

namespace platform {
namespace {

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
const SineTable kSine;

// tanh, near enough for a soft limiter and much cheaper.
float softClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

enum class Wave { Sine, Triangle, Soft, Bell };

float wave(Wave w, float phase) {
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

float midi(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

std::vector<std::int16_t> toPcm(const Track& t, int outRate, float gain) {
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

Track click(int r) {
  Track t(0.06f, r);
  t.note(0, 0.05f, 2400, 0.5f, Wave::Sine, 0.0005f, 0.008f);
  t.note(0, 0.05f, 1200, 0.35f, Wave::Triangle, 0.0005f, 0.012f);
  t.noise(0, 0.006f, 0.25f, 0.002f, 7);
  return t;
}

Track paddle(int r) {
  Track t(0.16f, r);
  t.note(0, 0.15f, 300, 0.7f, Wave::Triangle, 0.002f, 0.05f, 1.9f);
  t.note(0, 0.12f, 600, 0.25f, Wave::Sine, 0.002f, 0.03f, 1.9f);
  return t;
}

Track brick(int r) {
  Track t(0.2f, r);
  t.note(0, 0.18f, 1046.5f, 0.35f, Wave::Soft, 0.001f, 0.04f);
  t.note(0, 0.18f, 1568, 0.3f, Wave::Bell, 0.001f, 0.05f);
  t.noise(0, 0.02f, 0.3f, 0.004f, 99);
  return t;
}

Track bonus(int r) {
  Track t(0.55f, r);
  const int notes[] = {84, 88, 91, 96}; // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i)
    t.note(0.055f * static_cast<float>(i), 0.3f, midi(notes[i]), 0.35f, Wave::Bell, 0.002f, 0.11f);
  return t;
}

Track buyBooster(int r) {
  Track t(0.45f, r); // a coin: two quick notes up
  t.note(0, 0.08f, midi(83), 0.35f, Wave::Soft, 0.001f, 0.2f);
  t.note(0.075f, 0.35f, midi(88), 0.35f, Wave::Soft, 0.001f, 0.12f);
  t.note(0.075f, 0.35f, midi(100), 0.1f, Wave::Sine, 0.001f, 0.08f);
  return t;
}

Track star(int r, int note) {
  Track t(0.6f, r);
  t.note(0, 0.55f, midi(note), 0.4f, Wave::Bell, 0.002f, 0.16f);
  t.note(0.03f, 0.4f, midi(note + 12), 0.12f, Wave::Sine, 0.002f, 0.08f);
  return t;
}

Track threeStars(int r) {
  Track t(1.2f, r); // a short fanfare resolving on a bright chord
  const int run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i)
    t.note(0.09f * static_cast<float>(i), 0.2f, midi(run[i]), 0.3f, Wave::Soft, 0.003f, 0.09f);
  for (int n : {84, 88, 91}) t.note(0.3f, 0.85f, midi(n), 0.2f, Wave::Bell, 0.004f, 0.32f);
  t.note(0.3f, 0.8f, midi(60), 0.25f, Wave::Triangle, 0.01f, 0.3f);
  return t;
}

Track lose(int r) {
  Track t(1.15f, r); // three falling notes and a sagging last one
  const int notes[] = {67, 64, 60};
  for (int i = 0; i < 3; ++i)
    t.note(0.17f * static_cast<float>(i), 0.2f, midi(notes[i]), 0.4f, Wave::Triangle, 0.004f,
           0.12f);
  t.note(0.51f, 0.6f, midi(59), 0.45f, Wave::Triangle, 0.006f, 0.3f, 0.94f, 0.012f);
  return t;
}

Track music(int r) {
  // 100 bpm, eight bars over C - Am - F - G: a soft pad, a plucked
  // arpeggio, a round bass and a light tick on the off-beats.
  constexpr float beat = 0.6f;
  constexpr int bars = 8;
  Track t(beat * 4 * bars, r);
  t.wrap = true;
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int roots[4] = {36, 33, 29, 31};
  const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int bar = 0; bar < bars; ++bar) {
    const float t0 = static_cast<float>(bar) * 4 * beat;
    const int* chord = chords[bar % 4];
    for (int k = 0; k < 3; ++k)
      t.note(t0, 4 * beat + 0.4f, midi(chord[k]), 0.05f, Wave::Triangle, 0.35f, 2.5f);
    for (int i = 0; i < 8; ++i) {
      const int n = chord[arp[i]] + 12 + (i == 4 && bar % 2 ? 12 : 0);
      t.note(t0 + static_cast<float>(i) * beat / 2, 0.5f, midi(n), 0.075f, Wave::Bell, 0.003f,
             0.18f);
    }
    for (int b = 0; b < 4; b += 2)
      t.note(t0 + static_cast<float>(b) * beat, beat * 1.6f, midi(roots[bar % 4] + 12), 0.16f,
             Wave::Triangle, 0.01f, 0.45f);
    for (int b = 0; b < 4; ++b)
      t.noise(t0 + (static_cast<float>(b) + 0.5f) * beat, 0.04f, 0.035f, 0.012f,
              static_cast<std::uint32_t>(bar * 4 + b + 1));
  }
  return t;
}

const std::array kNames{engine::clips::Click, engine::clips::Paddle,     engine::clips::Brick,
                        engine::clips::Bonus, engine::clips::BuyBooster, engine::clips::ThreeStars,
                        engine::clips::Star1, engine::clips::Star2,      engine::clips::Star3,
                        engine::clips::Lose,  engine::clips::Music};

} // namespace

std::span<const std::string_view> clipNames() { return kNames; }

std::vector<std::int16_t> synthesize(std::string_view clip, int rate) {
  namespace c = engine::clips;
  // The music is made at half rate (it is soft and low) and brought up.
  if (clip == c::Music) return toPcm(music(rate / 2), rate, 1.2f);
  Track t = clip == c::Click        ? click(rate)
            : clip == c::Paddle     ? paddle(rate)
            : clip == c::Brick      ? brick(rate)
            : clip == c::Bonus      ? bonus(rate)
            : clip == c::BuyBooster ? buyBooster(rate)
            : clip == c::ThreeStars ? threeStars(rate)
            : clip == c::Star1      ? star(rate, 88)
            : clip == c::Star2      ? star(rate, 91)
            : clip == c::Star3      ? star(rate, 96)
            : clip == c::Lose       ? lose(rate)
                                    : Track(0, rate);
  if (t.s.empty()) return {};
  return toPcm(t, rate, 1.0f);
}

} // namespace platform
