#pragma once
// The game's sounds, synthesized: short, distinct effects, made at
// start-up, and a music loop per band of levels, made when its band comes
// to play (one loop is kept at a time). Output is 16-bit mono (every sound
// sits in the middle).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Every effect clip name synthesize() knows (the engine's clip names).
std::span<const std::string_view> clipNames();

// The effect clip at `sampleRate`, or nothing for an unknown name.
std::vector<std::int16_t> synthesize(std::string_view clip, int sampleRate);

// A music loop: a few phrases that it plays in `order`, then round again,
// so a long loop keeps only its few phrases. Each phrase's last notes ring
// on into its own start, so that it ends where it began and follows any
// other phrase without a click.
struct MusicLoop {
  int sampleRate = 0; // of the phrases (music is soft and low: made at a low rate)
  std::vector<std::vector<std::int16_t>> phrases;
  std::vector<int> order;

  double seconds() const; // one time round, before it repeats
  std::size_t bytes() const;
};

// The loop named by one of engine::clips::MusicLoops, made at
// `sampleRate`; an empty loop for any other name.
MusicLoop synthesizeMusic(std::string_view clip, int sampleRate);

// The same loop made a phrase at a time: a page without threads makes one
// per turn of its event loop rather than the whole loop in one go.
class MusicMaker {
public:
  MusicMaker(std::string_view clip, int sampleRate);
  // Every phrase is made (at once for a name that is no loop).
  bool done() const;
  void makePhrase();
  // The loop, once done.
  MusicLoop take();

private:
  int style_ = -1; // which loop; -1: none
  MusicLoop loop_;
};

} // namespace platform
