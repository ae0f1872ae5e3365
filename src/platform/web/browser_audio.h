#pragma once
// Sound in the browser: the game's mixer (mixer_audio.h) pulled by Web
// Audio. Browsers start sound only from a player's gesture, so the audio
// context is made at the first touch (or click, or key) on the page; until
// then the game plays silently and loses nothing of its state. The page
// has one thread: Web Audio asks for samples between frames, from the
// page's own event loop, and nothing needs a lock. What is synthesized is
// made a piece per turn of the page's event loop, between its frames: the
// effects a clip at a time from the start (the first frame waits for none
// of them), a band's music loop a phrase at a time when asked for.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mixer_audio.h"

namespace platform {

class BrowserAudio final : public MixerAudio {
public:
  // Samples asked for at a time: about 23 ms at 44.1 kHz, from a hit to
  // its sound, and few enough callbacks to cost the page little.
  static constexpr int kBlock = 1024;

  // Waits for the page's first gesture to start the sound, and starts
  // making the effects.
  static std::unique_ptr<BrowserAudio> open();
  ~BrowserAudio() override;

  // One piece of what waits to be made: the next effect clip (the last
  // hands them all to the mixer, and music asked for meanwhile starts
  // then), else the next phrase of the music. The page's timer calls it,
  // once per turn of its event loop, while anything waits.
  void turn();
  bool clipsMade() const { return clipsMade_; }

  // Holds every sound where it is (the page went to the background, an ad
  // is up), as the desktop pauses its device.
  void setPaused(bool paused);

  // Whether the browser's audio context runs (after the first gesture,
  // while not paused), and the blocks it has pulled so far.
  bool running() const;
  long blocksPulled() const;

  // Web Audio's callback: the next `frames` samples into the page's block.
  void pull(int frames);
  const std::int16_t* block() const { return block_.data(); }

private:
  BrowserAudio() : MixerAudio(MusicMaking::InTurns), block_(4 * kBlock) {}
  void wantsTurns() override;
  void makeNextClip();
  std::vector<std::int16_t> block_;
  ClipSet making_;
  std::size_t nextClip_ = 0;
  bool clipsMade_ = false;
};

} // namespace platform
