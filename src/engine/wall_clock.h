#pragma once
// The local wall clock: the date and time the player's device shows, as
// the daily bonus, reminders and analytics read them. One per run, reached
// through the runtime's services; nothing in the game reads the system
// clock itself. Headless it follows the run's simulated time from a start
// the run sets; in a window the loop keeps it on the system clock; scripts
// move it forward.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

// The wall clock the game accepts, in seconds since the epoch (UTC): from
// 1970-01-01 up to 9000-01-01. Past it dates lose their four-digit form
// ("bonusday", the analytics stamps) and a claim due then never falls due.
inline constexpr double kWallClockEnd = 221845392000.0;
inline constexpr bool saneWallClock(double epochSeconds) {
  return epochSeconds >= 0 && epochSeconds < kWallClockEnd;
}
// What a refused clock is told: "from 1970 to 9000".
inline constexpr const char* kWallClockRange = "from 1970 to 9000";

// A date and time as the device's clock shows it, in its own time zone.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Seconds since the Unix epoch (UTC) to the device's local time, and back
// (nothing for a date the calendar does not have).
LocalDateTime localDateTime(double epochSeconds);
std::optional<double> epochOf(const LocalDateTime& local);
// "2026-12-25T10:00:00" (a space for the T also reads); nothing unless the
// whole text is such a date and time.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text);
// The same form, "2026-12-25T10:00:00".
std::string formatLocalDateTime(const LocalDateTime& local);

class WallClock {
public:
  virtual ~WallClock() = default;
  // Seconds since the Unix epoch (UTC), with the fraction.
  virtual double now() const = 0;
  // Moves the clock ahead by `seconds`: a script's day passing.
  virtual void skip(double seconds) = 0;
  LocalDateTime local() const { return localDateTime(now()); }
};

// Moves with the run's real time (every step's time: the game's frames and
// the time it stands still under a full-screen ad) from a start. The same
// steps and the same skips give the same readings, to the bit, so a replay
// reads the clock its recording read.
class SteppedWallClock final : public WallClock {
public:
  SteppedWallClock(const Runtime& rt, double startEpochSeconds);
  double now() const override;
  void skip(double seconds) override { skipped_ += seconds; }
  // How far another clock (the system's) is ahead of this one, the skips
  // left out; shift() by that much follows it.
  double behind(double otherEpochSeconds) const;
  void shift(double seconds) { shifted_ += seconds; }
  double start() const { return start_; }

private:
  const Runtime& rt_;
  double start_;
  double shifted_ = 0, skipped_ = 0;
};

// Stands where it is told (tests).
class ManualWallClock final : public WallClock {
public:
  explicit ManualWallClock(double epochSeconds) : now_(epochSeconds) {}
  double now() const override { return now_; }
  void skip(double seconds) override { now_ += seconds; }
  void set(double epochSeconds) { now_ = epochSeconds; }

private:
  double now_;
};

} // namespace engine
