/*
 * Builds the effect clips out of waves and noise, with no sound files. synthesize() matches a name
 * to one recipe function, the recipe mixes notes and noise into a float Track, and toPcm() limits
 * the sum softly and turns it into 16-bit samples. Times are in seconds and levels are fractions
 * of full scale. The tracks here don't wrap, so whatever runs past a track's length is dropped:
 * lengthen a note and its Track may have to grow too. Recipes share no changing state and the
 * noise seeds are fixed, so a name and rate give the same clip again.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio.h"
#include "platform/audio/tone_kit.h"

namespace platform {
namespace {

using namespace tone;

Track click(int r) {
  Track t(0.06f, r);
  t.note(0, 0.05f, 2400, 0.5f, Wave::Sine, 0.0005f, 0.008f);
  t.note(0, 0.05f, 1200, 0.35f, Wave::Triangle, 0.0005f, 0.012f);
  t.noise(0, 0.006f, 0.25f, 0.002f, 7);
  return t;
}

// The slide of 1.9 would take 300 Hz to 570 over the whole note, but the level falls to about a
// third in 0.05 s, when the pitch has only reached about 372 Hz. Shortening the note therefore
// makes the audible rise steeper.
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

Track hardBrick(int r) {
  // A struck metal bar: inharmonic partials that ring on after the hit.
  Track t(0.42f, r);
  const float f = 880;
  // The ratios 2.76 and 5.4 are those inside Wave::Bell, but as separate notes they get their own
  // decays: the higher the partial, the sooner it dies.
  t.note(0, 0.4f, f, 0.3f, Wave::Sine, 0.0008f, 0.16f);
  t.note(0, 0.4f, f * 2.76f, 0.16f, Wave::Sine, 0.0008f, 0.09f);
  t.note(0, 0.3f, f * 5.4f, 0.08f, Wave::Sine, 0.0005f, 0.04f);
  t.note(0, 0.4f, f * 1.5f, 0.1f, Wave::Bell, 0.001f, 0.12f);
  t.noise(0, 0.015f, 0.35f, 0.003f, 41);
  return t;
}

Track block(int r) {
  // A dull knock on stone: a low thump that drops in pitch, a little grit.
  Track t(0.2f, r);
  t.note(0, 0.18f, 150, 0.75f, Wave::Sine, 0.001f, 0.045f, 0.55f);
  t.note(0, 0.12f, 310, 0.25f, Wave::Triangle, 0.001f, 0.025f, 0.6f);
  t.noise(0, 0.03f, 0.22f, 0.006f, 5);
  return t;
}

Track pickupStar(int r) {
  Track t(0.4f, r); // two bright pings up a fifth
  t.note(0, 0.2f, midi(88), 0.32f, Wave::Bell, 0.001f, 0.07f);
  t.note(0.06f, 0.32f, midi(95), 0.32f, Wave::Bell, 0.001f, 0.1f);
  return t;
}

Track pickupSuperStar(int r) {
  Track t(0.62f, r); // a glittering run of five up the scale, over a low shimmer
  const int notes[] = {84, 88, 91, 95, 100};
  for (int i = 0; i < 5; ++i)
    t.note(0.045f * static_cast<float>(i), 0.3f, midi(notes[i]), 0.26f, Wave::Bell, 0.001f, 0.09f);
  // The slide of 1 leaves the pitch alone; it is passed only to reach the vibrato, 1% either way.
  t.note(0, 0.6f, midi(72), 0.12f, Wave::Sine, 0.02f, 0.2f, 1, 0.01f);
  return t;
}

Track pickupLive(int r) {
  Track t(0.5f, r); // a warm rising major chord: more returns
  const int notes[] = {67, 71, 74, 79};
  for (int i = 0; i < 4; ++i)
    t.note(0.06f * static_cast<float>(i), 0.3f, midi(notes[i]), 0.28f, Wave::Triangle, 0.004f,
           0.12f);
  return t;
}

Track pickupFireBall(int r) {
  Track t(0.5f, r); // a whoosh and a tone that climbs like a flame
  t.noise(0, 0.45f, 0.3f, 0.16f, 77);
  t.note(0, 0.45f, 220, 0.3f, Wave::Soft, 0.03f, 0.2f, 3.2f);
  return t;
}

Track pickupLargePaddle(int r) {
  Track t(0.48f, r); // a stretch: a wide slide up with a wobble
  // Both voices share one slide and vibrato, so they stay an octave apart all the way up (180 to
  // 396 Hz, 360 to 792 Hz).
  t.note(0, 0.45f, 180, 0.4f, Wave::Triangle, 0.01f, 0.25f, 2.2f, 0.03f);
  t.note(0, 0.45f, 360, 0.15f, Wave::Sine, 0.01f, 0.2f, 2.2f, 0.03f);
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
  // The decay outlasts the note, so it is still at about two thirds of its level when note() fades
  // it out over the last 4 ms, just as the second note comes in.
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
  // Three notes and a bass sound together here, so their levels are kept low: 3 * 0.2 + 0.25 =
  // 0.85 at most.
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
  // Starts at 3 * 0.17 s, the next step of the loop above, and sags by about a semitone.
  t.note(0.51f, 0.6f, midi(59), 0.45f, Wave::Triangle, 0.006f, 0.3f, 0.94f, 0.012f);
  return t;
}

namespace c = engine::clips;
// A name listed here also needs a branch in synthesize(), or it loads as an empty clip. The order
// is free, since clips are looked up by name.
const std::array kNames{c::Click,
                        c::Paddle,
                        c::Brick,
                        c::HardBrick,
                        c::Block,
                        c::Bonus,
                        c::BuyBooster,
                        c::ThreeStars,
                        c::Star1,
                        c::Star2,
                        c::Star3,
                        c::Lose,
                        c::PickupStar,
                        c::PickupSuperStar,
                        c::PickupLive,
                        c::PickupFireBall,
                        c::PickupLargePaddle};

} // namespace

std::span<const std::string_view> clipNames() { return kNames; }

std::vector<std::int16_t> synthesize(std::string_view clip, int rate) {
  Track t = clip == c::Click               ? click(rate)
            : clip == c::Paddle            ? paddle(rate)
            : clip == c::Brick             ? brick(rate)
            : clip == c::HardBrick         ? hardBrick(rate)
            : clip == c::Block             ? block(rate)
            : clip == c::PickupStar        ? pickupStar(rate)
            : clip == c::PickupSuperStar   ? pickupSuperStar(rate)
            : clip == c::PickupLive        ? pickupLive(rate)
            : clip == c::PickupFireBall    ? pickupFireBall(rate)
            : clip == c::PickupLargePaddle ? pickupLargePaddle(rate)
            : clip == c::Bonus             ? bonus(rate)
            : clip == c::BuyBooster        ? buyBooster(rate)
            : clip == c::ThreeStars        ? threeStars(rate)
            : clip == c::Star1             ? star(rate, 88)
            : clip == c::Star2             ? star(rate, 91)
            : clip == c::Star3             ? star(rate, 96)
            : clip == c::Lose              ? lose(rate)
                                           : Track(0, rate);
  // Empty for an unknown name, and for a rate of 0, which toPcm() would divide by.
  if (t.s.empty()) return {};
  return toPcm(t, rate, 1.0f);
}

} // namespace platform
