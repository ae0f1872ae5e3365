#pragma once
// Sound as the game asks for it: a music source that loops one clip and an
// effects source that plays clips once over each other (each at its own
// pitch), each of them muted on its own. Clips are addressed by name; the
// backend makes them.
#include <array>
#include <string>
#include <string_view>

namespace engine {

// The clips every backend provides.
namespace clips {
inline constexpr std::string_view Click = "click";
inline constexpr std::string_view Paddle = "paddle";
inline constexpr std::string_view Brick = "brick";          // a coloured brick
inline constexpr std::string_view HardBrick = "brick/hard"; // rings; pitched as it steps down
inline constexpr std::string_view Block = "brick/block";    // the wall that never breaks: a thud
inline constexpr std::string_view Bonus = "bonus";
inline constexpr std::string_view BuyBooster = "buy_booster";
inline constexpr std::string_view ThreeStars = "three_stars";
// One chime per star of the win popup, rising.
inline constexpr std::string_view Star1 = "star1";
inline constexpr std::string_view Star2 = "star2";
inline constexpr std::string_view Star3 = "star3";
inline constexpr std::string_view Lose = "lose";
// The catch of each pickup kind.
inline constexpr std::string_view PickupStar = "pickup/star";
inline constexpr std::string_view PickupSuperStar = "pickup/superstar";
inline constexpr std::string_view PickupLive = "pickup/live";
inline constexpr std::string_view PickupFireBall = "pickup/fireball";
inline constexpr std::string_view PickupLargePaddle = "pickup/largepaddle";
// The music loops, one per band of levels (the backdrop themes, in order).
inline constexpr std::array<std::string_view, 8> MusicLoops{
    "music/night",  "music/sea",   "music/sunset", "music/neon",
    "music/aurora", "music/forge", "music/ice",    "music/nebula"};
inline constexpr std::string_view Music = MusicLoops[0]; // the first band's
} // namespace clips

enum class AudioChannel { Music, Effects };

class Audio {
public:
  virtual ~Audio() = default;
  // Effects source: plays `clip` once at `volumeScale` (0..1) over whatever
  // is still sounding, `pitch` times faster (and higher) than made. A muted
  // source plays nothing audible.
  virtual void playOneShot(std::string_view clip, float volumeScale = 1.0f, float pitch = 1.0f) = 0;
  // Music source: loops `clip` until stopped; muting keeps it running.
  virtual void startMusic(std::string_view clip) = 0;
  virtual void stopMusic() = 0;
  // The clip the music source loops, empty when stopped.
  virtual const std::string& music() const = 0;
  virtual void setMuted(AudioChannel channel, bool muted) = 0;
  virtual bool muted(AudioChannel channel) const = 0;
};

// Keeps the state and plays nothing: headless runs, tests, and a machine
// without a sound device. Counts what would have been heard.
class NullAudio final : public Audio {
public:
  void playOneShot(std::string_view clip, float volumeScale = 1.0f, float pitch = 1.0f) override {
    if (effectsMuted_) return;
    ++heard;
    lastClip = clip;
    lastVolume = volumeScale;
    lastPitch = pitch;
  }
  void startMusic(std::string_view clip) override { music_ = clip; }
  void stopMusic() override { music_.clear(); }
  const std::string& music() const override { return music_; }
  void setMuted(AudioChannel channel, bool muted) override {
    (channel == AudioChannel::Music ? musicMuted_ : effectsMuted_) = muted;
  }
  bool muted(AudioChannel channel) const override {
    return channel == AudioChannel::Music ? musicMuted_ : effectsMuted_;
  }

  int heard = 0; // one-shots played while the effects were not muted
  std::string lastClip;
  float lastVolume = 0;
  float lastPitch = 0;

private:
  std::string music_;
  bool musicMuted_ = false, effectsMuted_ = false;
};

// Carries the music and mute state from one backend to the next (the
// window's sound device replaces the silent start-up one).
inline void copyAudioState(const Audio& from, Audio& to) {
  to.setMuted(AudioChannel::Music, from.muted(AudioChannel::Music));
  to.setMuted(AudioChannel::Effects, from.muted(AudioChannel::Effects));
  if (from.music().empty())
    to.stopMusic();
  else
    to.startMusic(from.music());
}

} // namespace engine
