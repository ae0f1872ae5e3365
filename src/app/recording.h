#pragma once
// Recordings (`--record FILE`, `--replay FILE`): what drove one run, so a
// replay plays it again to the frame. Text, one JSON object per line
// (docs/scripts-and-recordings.md shows one):
//   1. the header: the format's number, the game's version, the physics it
//      ran on (engine::Physics::kVersion), the run's setup
//      (seed, the ad network's settings and seed, the wall clock's start,
//      the first reminder id, the screen and window size), the scene the run
//      started in and the starting progress (every stored key);
//   2. the steps, in order: each step's time and the events that reached
//      the game before it; steps of one time and no event share a line
//      ("count");
//   3. when the run ended well, an end line: the number of steps, the
//      level result lines and the progress at the end, which a replay
//      compares with its own.
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/level_results.h"
#include "app/run_setup.h"
#include "engine/input_event.h"
#include "engine/physics.h"
#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace app {

inline constexpr int kRecordingFormat = 1;
// The physics of a recording whose header names none: every one made before
// the header named it ran on Debian's Box2D 2.4.1.
inline constexpr std::string_view kUnnamedRecordingPhysics = "box2d-2.4.1";

using StoreValues = std::map<std::string, engine::Store::Value, std::less<>>;

struct RecordingHeader {
  int format = kRecordingFormat;
  std::string version;
  std::string physics{engine::Physics::kVersion};
  RunSetup setup;
  int windowWidth = 540, windowHeight = 960;
  std::string scene = "Game";
  StoreValues store;
};

struct RecordedSteps {
  float dt = 0;
  long long count = 1;                    // steps of this time in a row
  std::vector<engine::InputEvent> events; // before the first of them
};

struct RecordingEnd {
  long long steps = 0;
  std::vector<engine::InputEvent> events; // after the last step
  std::vector<std::string> results;       // the level lines
  StoreValues store;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedSteps> steps;
  std::optional<RecordingEnd> end;
  long long stepCount() const;
};

// Puts a header's progress into a store, as the recording started from it.
void restoreStore(engine::Store& store, const StoreValues& values);

// The whole file, or what is wrong with it as "FILE:LINE: what was
// expected, what was found".
std::variant<Recording, std::string> readRecording(std::istream& in, const std::string& file);

// Writes a run as it goes: the header at the first step (the window has its
// size by then), each step as it starts, the end line at finish().
class Recorder final : public engine::StepRecorder {
public:
  // `header` without the screen, which is read at the first step.
  Recorder(const engine::Runtime& rt, std::unique_ptr<std::ostream> out, RecordingHeader header);
  ~Recorder() override;

  void seen(const engine::InputEvent& e) override;
  void step(float dt) override;
  // The end line, after the last step.
  void finish(const engine::Store& store);

private:
  void writeHeader();
  void flushRun();
  void line(const std::string& text);

  const engine::Runtime& rt_;
  std::unique_ptr<std::ostream> out_;
  RecordingHeader header_;
  bool headerWritten_ = false;
  std::vector<engine::InputEvent> pending_;
  long long steps_ = 0;
  // The open line of steps without events.
  long long runStart_ = 0, runCount_ = 0;
  float runDt_ = 0;
  LevelResults results_;
  std::vector<std::string> lines_;
};

// Plays a recording back: each step's time and, before it, its events put
// in below the player's path; prints the level lines as the bot does, and
// at the end compares the progress and the lines with the recording's.
class ReplayDriver final : public engine::RunDriver {
public:
  ReplayDriver(engine::Runtime& rt, Recording recording, std::string file, std::ostream& out,
               std::ostream& err);
  float beforeStep(engine::InputPort& in, float measured) override;
  bool afterStep(engine::InputPort& in) override;
  int exitCode(bool windowClosed) override;

private:
  void print(const std::optional<std::string>& line);
  void apply(engine::InputPort& in, const std::vector<engine::InputEvent>& events);
  void compareEnd();

  engine::Runtime& rt_;
  Recording rec_;
  std::string file_;
  std::ostream& out_;
  std::ostream& err_;
  LevelResults results_;
  std::vector<std::string> lines_;
  std::size_t group_ = 0; // in rec_.steps
  long long inGroup_ = 0; // steps of the group already run
  long long stepsRun_ = 0;
  bool over_ = false;
  int code_ = 0;
};

} // namespace app
