// The music of the bands of levels: one small song per backdrop theme,
// each with its own tempo, key, mode and instruments. A song is four
// phrases of two bars (a home phrase, an answer, a lift with a melody on
// top, a quiet turn), strung in an order that runs past a minute before it
// comes round; only the four phrases are kept.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/audio.h"
#include "platform/audio/synth.h"
#include "platform/audio/tone_kit.h"

namespace platform {
namespace {

using namespace tone;

constexpr float kLoopSeconds = 62; // at least a minute before the loop repeats
constexpr int kPhrases = 4;
constexpr int kBarsPerPhrase = 2;

struct Style {
  std::string_view clip;
  float bpm;
  int root;      // midi note of the key's tonic, in the bass octave
  bool minor;    // natural minor, else major
  int chords[8]; // scale degrees (0-6) of the chords, one per bar, four phrases of two
  Wave pad, pluck, lead;
  int arp[8]; // chord tones (0-2, +3: an octave up) of each eighth
  float pluckAmp, tick;
  std::uint32_t seed; // of the melody
};

// Bars of the four phrases: A (home, home-ish), B (answer), C (lift), D (turn home).
constexpr std::array kStyles{
    Style{"music/night",
          96,
          48,
          false,
          {0, 5, 3, 4, 5, 3, 1, 4},
          Wave::Triangle,
          Wave::Bell,
          Wave::Bell,
          {0, 1, 2, 1, 0, 1, 2, 1},
          0.075f,
          0.035f,
          11},
    Style{"music/sea",
          80,
          50,
          true,
          {0, 5, 3, 6, 5, 2, 3, 4},
          Wave::Sine,
          Wave::Sine,
          Wave::Bell,
          {0, 2, 4, 2, 1, 2, 4, 2},
          0.08f,
          0.015f,
          23},
    Style{"music/sunset",
          100,
          53,
          false,
          {0, 2, 3, 4, 5, 3, 1, 4},
          Wave::Triangle,
          Wave::Triangle,
          Wave::Bell,
          {0, 1, 2, 4, 2, 1, 0, 1},
          0.07f,
          0.03f,
          37},
    Style{"music/neon",
          120,
          45,
          true,
          {0, 5, 2, 6, 0, 3, 5, 4},
          Wave::Soft,
          Wave::Soft,
          Wave::Soft,
          {0, 3, 1, 3, 2, 3, 1, 3},
          0.05f,
          0.06f,
          41},
    Style{"music/aurora",
          88,
          52,
          true,
          {0, 3, 5, 6, 2, 5, 3, 4},
          Wave::Sine,
          Wave::Bell,
          Wave::Sine,
          {0, 2, 1, 4, 2, 1, 4, 2},
          0.07f,
          0.02f,
          53},
    Style{"music/forge",
          112,
          43,
          true,
          {0, 6, 5, 4, 0, 3, 6, 4},
          Wave::Triangle,
          Wave::Soft,
          Wave::Triangle,
          {0, 0, 2, 0, 1, 0, 2, 3},
          0.06f,
          0.07f,
          67},
    Style{"music/ice",
          92,
          47,
          true,
          {0, 5, 2, 3, 5, 6, 3, 4},
          Wave::Sine,
          Wave::Bell,
          Wave::Bell,
          {4, 2, 1, 2, 4, 3, 1, 3},
          0.07f,
          0.02f,
          79},
    Style{"music/nebula",
          104,
          51,
          false,
          {0, 3, 5, 4, 1, 5, 3, 4},
          Wave::Sine,
          Wave::Bell,
          Wave::Triangle,
          {0, 1, 2, 4, 3, 2, 1, 4},
          0.07f,
          0.03f,
          97},
};

static_assert([] {
  for (std::size_t i = 0; i < kStyles.size(); ++i)
    if (kStyles[i].clip != engine::clips::MusicLoops[i]) return false;
  return kStyles.size() == engine::clips::MusicLoops.size();
}());

// Which phrase plays when: the home phrase most, never one phrase twice running.
constexpr int kOrder[] = {0, 1, 0, 2, 3, 1, 0, 2, 1, 3, 0, 2, 3, 1, 2, 3,
                          0, 1, 2, 3, 1, 0, 3, 2, 0, 1, 0, 2, 3, 1, 2, 3};

int scaleNote(const Style& s, int degree) {
  static constexpr int major[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int minor[] = {0, 2, 3, 5, 7, 8, 10};
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int d = degree - octave * 7;
  return s.root + 12 * octave + (s.minor ? minor : major)[d];
}

std::uint32_t nextRandom(std::uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

Track phrase(const Style& s, int index, int rate) {
  const float beat = 60.0f / s.bpm;
  Track t(beat * 4 * kBarsPerPhrase, rate);
  t.wrap = true; // tails ring into the phrase's own start, which is the same chord
  std::uint32_t melody = s.seed * 7919u + static_cast<std::uint32_t>(index) * 104729u + 1;
  const bool lift = index == 2, quiet = index == 3;
  for (int bar = 0; bar < kBarsPerPhrase; ++bar) {
    const float t0 = static_cast<float>(bar) * 4 * beat;
    const int degree = s.chords[index * kBarsPerPhrase + bar];
    const int chord[3] = {scaleNote(s, degree) + 12, scaleNote(s, degree + 2) + 12,
                          scaleNote(s, degree + 4) + 12};
    for (int n : chord) t.note(t0, 4 * beat + 0.3f, midi(n), 0.05f, s.pad, 0.3f, 2.5f);
    // The pluck: eighths over the chord; the quiet turn plays half of them.
    for (int i = 0; i < 8; ++i) {
      if (quiet && i % 2) continue;
      const int tone = s.arp[i] % 3, up = s.arp[i] >= 3 ? 12 : 0;
      const int n = chord[tone] + 12 + up + (lift && i == 4 ? 12 : 0);
      t.note(t0 + static_cast<float>(i) * beat / 2, 0.45f, midi(n), s.pluckAmp, s.pluck, 0.003f,
             0.16f);
    }
    // A round bass on the first and third beats.
    for (int b = 0; b < 4; b += 2)
      t.note(t0 + static_cast<float>(b) * beat, beat * 1.6f, midi(scaleNote(s, degree)), 0.16f,
             Wave::Triangle, 0.01f, 0.45f);
    if (!quiet)
      for (int b = 0; b < 4; ++b)
        t.noise(t0 + (static_cast<float>(b) + 0.5f) * beat, 0.04f, s.tick, 0.012f,
                static_cast<std::uint32_t>(bar * 4 + b + 1) + s.seed);
    // The lift carries a melody: quarter notes stepping through the scale
    // near the chord, landing on a chord tone at the bar's end.
    if (lift) {
      int at = degree + 14;
      for (int b = 0; b < 4; ++b) {
        const int step = static_cast<int>(nextRandom(melody) % 5) - 2;
        at = b == 3 ? degree + 14 + 2 * static_cast<int>(nextRandom(melody) % 3) : at + step;
        t.note(t0 + static_cast<float>(b) * beat, beat * 0.95f, midi(scaleNote(s, at) + 12), 0.06f,
               s.lead, 0.01f, 0.3f, 1, 0.006f);
      }
    }
  }
  return t;
}

} // namespace

double MusicLoop::seconds() const {
  std::size_t samples = 0;
  for (int i : order) samples += phrases[static_cast<std::size_t>(i)].size();
  return sampleRate > 0 ? static_cast<double>(samples) / sampleRate : 0;
}

std::size_t MusicLoop::bytes() const {
  std::size_t n = 0;
  for (const auto& p : phrases) n += p.size() * sizeof(std::int16_t);
  return n;
}

MusicMaker::MusicMaker(std::string_view clip, int rate) {
  const auto style =
      std::find_if(kStyles.begin(), kStyles.end(), [&](const Style& s) { return s.clip == clip; });
  if (style == kStyles.end() || rate <= 0) return;
  style_ = static_cast<int>(style - kStyles.begin());
  loop_.sampleRate = rate;
}

bool MusicMaker::done() const {
  return style_ < 0 || loop_.phrases.size() == static_cast<std::size_t>(kPhrases);
}

void MusicMaker::makePhrase() {
  if (done()) return;
  const int rate = loop_.sampleRate;
  const Style& style = kStyles[static_cast<std::size_t>(style_)];
  loop_.phrases.push_back(
      toPcm(phrase(style, static_cast<int>(loop_.phrases.size()), rate), rate, 1.2f));
}

MusicLoop MusicMaker::take() {
  if (style_ < 0 || !done()) return {};
  const double phraseSeconds = static_cast<double>(loop_.phrases[0].size()) / loop_.sampleRate;
  const auto count = static_cast<std::size_t>(std::ceil(kLoopSeconds / phraseSeconds));
  loop_.order.clear();
  for (std::size_t i = 0; i < count; ++i) loop_.order.push_back(kOrder[i % std::size(kOrder)]);
  style_ = -1;
  return std::move(loop_);
}

MusicLoop synthesizeMusic(std::string_view clip, int rate) {
  MusicMaker maker(clip, rate);
  while (!maker.done()) maker.makePhrase();
  return maker.take();
}

} // namespace platform
