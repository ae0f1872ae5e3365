/*
 * Writes a run as lines of JSON and plays such a file back: a header, then steps with their input
 * events, then an end line with the results and the store. Recorder collects events through
 * seen(), attaches them to the next step() and joins quiet steps of equal length into one line;
 * finish() closes the file. readRecording() checks each line against limits before anything is
 * played. ReplayDriver feeds the events and step times back in the same order and at the end
 * compares step count, results and store with the recorded ones. The JSON writers and readers come
 * in pairs that must change together.
 */
#include "app/recording.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "engine/wall_clock.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using Kind = engine::InputEvent::Kind;

// Thrown by the reading helpers with the complaint alone; readRecording() catches it and puts the
// file and line number in front, so the helpers need not know where they are.
struct Bad {
  std::string message;
};

// What a recording may ask for. Past these a file is refused with its line,
// not played for days, or for ever.
constexpr int kMaxDepth = 16;                  // JSON nesting in one line
constexpr long long kMaxSteps = 100'000'000;   // about 19 days of frames at 60 a second
constexpr double kMaxStepSeconds = 7 * 86400.; // a window left resting for a week
constexpr double kMaxPoint = 1e6;              // screen points, either way
constexpr double kMaxNotches = 1e6;            // wheel notches, pages
constexpr int kMaxFinger = 64;
constexpr int kMaxSide = 16384; // a screen's or window's side, as --window takes it

// Shows a limit without decimals: 1e6 reads as 1000000, where to_string on the double would add
// ".000000".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

// A value as the messages show it: its start, never a whole long line.
std::string shown(const Json& j) {
  std::string text = j.dump();
  // 57 characters and three dots keep the shown text at 60, the same length up to which it is left
  // whole.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// --- Values as JSON -------------------------------------------------------------

Json storeJson(const StoreValues& values) {
  // Starting from object() makes an empty store {} and not null, which storeValues() would refuse.
  // A float of 1 is written as 1.0 and an int as 1, so each comes back as the kind it was.
  Json j = Json::object();
  for (const auto& [key, value] : values)
    std::visit([&j, &key = key](const auto& v) { j[key] = v; }, value);
  return j;
}

StoreValues storeValues(const Json& j) {
  if (!j.is_object()) throw Bad{"expected the store as an object of keys"};
  StoreValues out;
  for (const auto& [key, v] : j.items()) {
    // Throws in every case, so a conversion that follows a call to it only sees values that passed
    // the test.
    const auto refuse = [&key = key, &v = v](const char* what) {
      throw Bad{std::string("expected ") + what + " for the store's '" + key + "', found " +
                shown(v)};
    };
    // Has to come before the integer test, which is true for unsigned numbers too. Read as a
    // signed number, 18446744073709551615 would turn into -1 and pass the lower limit.
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() > INT32_MAX) refuse("a 32-bit whole number");
      out[key] = static_cast<std::int32_t>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
      if (v.get<std::int64_t>() < INT32_MIN) refuse("a 32-bit whole number");
      out[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
    } else if (v.is_number_float()) {
      // Asking for "not within" instead of "beyond" also refuses a NaN, for which every such
      // comparison is false.
      if (!(std::abs(v.get<double>()) <= FLT_MAX)) refuse("a number a float holds");
      out[key] = v.get<float>();
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else {
      refuse("a number or a text");
    }
  }
  return out;
}

// The name comes first, then the values in the order and number that event() expects. Coordinates
// widen from float to double without loss, so a replay gets exactly the floats that were recorded.
Json eventJson(const engine::InputEvent& e) {
  const auto at = [&](const char* name) {
    return Json::array({name, e.finger, static_cast<double>(e.at.x), static_cast<double>(e.at.y)});
  };
  switch (e.kind) {
  case Kind::Down: return at("down");
  case Kind::Move: return at("move");
  case Kind::Up: return at("up");
  case Kind::Cancel: return Json::array({"cancel", e.finger});
  case Kind::Space: return Json::array({"key", "space"});
  case Kind::Back: return Json::array({"key", "back"});
  case Kind::Wheel: return Json::array({"wheel", e.value});
  case Kind::Page: return Json::array({"page", e.value});
  case Kind::AdPress:
    return Json::array({"ad", static_cast<double>(e.at.x), static_cast<double>(e.at.y)});
  case Kind::Background: return Json::array({"background", e.value != 0});
  case Kind::Clock: return Json::array({"clock", e.value});
  case Kind::Sync: return Json::array({"sync", e.value});
  case Kind::Scene: return Json::array({"scene", e.scene});
  case Kind::Abandon: return Json::array({"abandon"});
  }
  // Only a value outside the listed kinds gets here, and event() refuses an empty array.
  return Json::array();
}

// A number within `most` either way.
double within(const Json& j, double most, const char* what) {
  if (!j.is_number()) throw Bad{std::string("expected ") + what + ", found " + shown(j)};
  const double v = j.get<double>();
  if (!(std::abs(v) <= most))
    throw Bad{std::string("expected ") + what + " within " + whole(most) + " either way, found " +
              shown(j)};
  return v;
}

float coordinate(const Json& j) { return static_cast<float>(within(j, kMaxPoint, "a coordinate")); }

int finger(const Json& j) {
  // A number too large for a long long comes out negative in the conversion and is refused with
  // the negative ones.
  if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > kMaxFinger)
    throw Bad{"expected a finger from 0 to " + std::to_string(kMaxFinger) + ", found " + shown(j)};
  return j.get<int>();
}

engine::InputEvent event(const Json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string())
    throw Bad{"expected an event such as [\"down\",0,270,144], found " + shown(j)};
  const std::string name = j[0].get<std::string>();
  engine::InputEvent e;
  // The count includes the name: "down" has 4 elements, so its message asks for 3 values. Each
  // branch calls this before it reads past j[0], because indexing a constant array beyond its end
  // is not checked.
  const auto size = [&](std::size_t n) {
    if (j.size() != n)
      throw Bad{"expected " + std::to_string(n - 1) + " values for " + name + ", found " +
                j.dump()};
  };
  if (name == "down" || name == "move" || name == "up") {
    size(4);
    e.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : Kind::Up;
    e.finger = finger(j[1]);
    e.at = {coordinate(j[2]), coordinate(j[3])};
  } else if (name == "cancel") {
    size(2);
    e.kind = Kind::Cancel;
    e.finger = finger(j[1]);
  } else if (name == "key") {
    size(2);
    // Comparing with a value that is not a string is simply false, so a number here ends in the
    // message below.
    if (j[1] == "space")
      e.kind = Kind::Space;
    else if (j[1] == "back")
      e.kind = Kind::Back;
    else
      throw Bad{"expected the key space or back, found " + shown(j)};
  } else if (name == "wheel" || name == "page") {
    size(2);
    e.kind = name == "wheel" ? Kind::Wheel : Kind::Page;
    e.value = within(j[1], kMaxNotches, "a number of notches or pages");
  } else if (name == "ad") {
    size(3);
    e.kind = Kind::AdPress;
    e.at = {coordinate(j[1]), coordinate(j[2])};
  } else if (name == "background") {
    size(2);
    if (!j[1].is_boolean()) throw Bad{"expected true or false, found " + shown(j)};
    e.kind = Kind::Background;
    e.value = j[1].get<bool>() ? 1 : 0;
  } else if (name == "clock" || name == "sync") {
    size(2);
    e.kind = name == "clock" ? Kind::Clock : Kind::Sync;
    // No jump longer than every date the clock may show.
    e.value = within(j[1], engine::kWallClockEnd, "seconds");
    // A sync may move the clock back, a jump may not.
    if (e.kind == Kind::Clock && e.value < 0)
      throw Bad{"expected the clock to jump ahead, found " + shown(j)};
  } else if (name == "abandon") {
    size(1);
    e.kind = Kind::Abandon;
  } else if (name == "scene") {
    size(2);
    if (!j[1].is_string()) throw Bad{"expected a scene name, found " + shown(j)};
    e.kind = Kind::Scene;
    e.scene = j[1].get<std::string>();
  } else {
    throw Bad{"expected an event (down, move, up, cancel, key, wheel, page, ad, background, "
              "clock, sync, scene, abandon), found " +
              j.dump()};
  }
  return e;
}

// Returns a reference into `j`, which must outlive it. If `j` is not an object, contains() is
// false, so a list or number in its place is refused the same way.
const Json& field(const Json& j, const char* name) {
  if (!j.contains(name)) throw Bad{std::string("expected the field \"") + name + "\""};
  return j.at(name);
}

// Turns the library's exception for a wrong kind into a message with the field's name. Numbers of
// one kind convert to another without complaint, so a range needs its own check, as the step time
// and the wall clock get.
template <class T> T value(const Json& j, const char* name) {
  const Json& f = field(j, name);
  try {
    return f.get<T>();
  } catch (const nlohmann::json::exception&) {
    throw Bad{std::string("expected another kind of value for \"") + name + "\", found " +
              f.dump()};
  }
}

std::pair<int, int> size(const Json& j, const char* name) {
  const Json& f = field(j, name);
  const auto side = [](const Json& v) {
    return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= kMaxSide;
  };
  if (!f.is_array() || f.size() != 2 || !side(f[0]) || !side(f[1]))
    throw Bad{std::string("expected \"") + name + "\" as [width, height], each 1 to " +
              std::to_string(kMaxSide) + ", found " + shown(f)};
  return {f[0].get<int>(), f[1].get<int>()};
}

// header() reads these fields back by name, all but "game" and "local_time", which are there for a
// person looking at the file.
Json headerJson(const RecordingHeader& h) {
  const RunSetup& s = h.setup;
  Json j;
  j["recording"] = h.format;
  j["game"] = "brickbreaker";
  j["version"] = h.version;
  j["physics"] = h.physics;
  j["seed"] = s.seed;
  if (s.ads) {
    const platform::AdSettings& a = *s.ads;
    j["ads"] = {{"fill", a.fill},          {"load_fail", a.loadFail}, {"show_fail", a.showFail},
                {"video", a.videoSeconds}, {"delay", a.loadDelay},    {"retry", a.retryDelay},
                {"reward", a.rewardName},  {"amount", a.rewardAmount}};
  } else {
    // A run without ad settings writes null, not nothing: header() insists on the field and leaves
    // the settings unset when it is null.
    j["ads"] = nullptr;
  }
  j["ads_seed"] = s.adsSeed;
  j["ads_app_key"] = s.adsAppKey;
  j["wall_clock"] = s.wallStart;
  j["local_time"] = engine::formatLocalDateTime(engine::localDateTime(s.wallStart));
  j["time_zone"] = s.timeZone;
  j["first_reminder_id"] = s.firstReminderId;
  j["headless"] = s.headless;
  j["screen"] = {s.width, s.height};
  j["window"] = {h.windowWidth, h.windowHeight};
  j["scene"] = h.scene;
  j["store"] = storeJson(h.store);
  return j;
}

RecordingHeader header(const Json& j) {
  if (!j.is_object() || !j.contains("recording"))
    throw Bad{"expected a recording's header (its first line has \"recording\")"};
  RecordingHeader h;
  // The format is checked ahead of the other fields, so a file of another format is refused for
  // that reason and not for some field it lacks.
  h.format = value<int>(j, "recording");
  if (h.format != kRecordingFormat)
    throw Bad{"expected a recording of format " + std::to_string(kRecordingFormat) +
              ", found format " + std::to_string(h.format)};
  h.version = value<std::string>(j, "version");
  // Of the header's fields only this one and "time_zone" may be missing. This one then gets a
  // fixed name, while the time zone keeps the default of RunSetup.
  h.physics = j.contains("physics") ? value<std::string>(j, "physics")
                                    : std::string(kUnnamedRecordingPhysics);
  RunSetup& s = h.setup;
  s.seed = value<std::uint64_t>(j, "seed");
  if (const Json& ads = field(j, "ads"); !ads.is_null()) {
    platform::AdSettings a;
    a.fill = value<double>(ads, "fill");
    a.loadFail = value<double>(ads, "load_fail");
    a.showFail = value<double>(ads, "show_fail");
    a.videoSeconds = value<double>(ads, "video");
    a.loadDelay = value<double>(ads, "delay");
    a.retryDelay = value<double>(ads, "retry");
    a.rewardName = value<std::string>(ads, "reward");
    a.rewardAmount = value<int>(ads, "amount");
    s.ads = a;
  }
  s.adsSeed = value<std::uint64_t>(j, "ads_seed");
  s.adsAppKey = value<std::string>(j, "ads_app_key");
  s.wallStart = value<double>(j, "wall_clock");
  if (!engine::saneWallClock(s.wallStart))
    throw Bad{std::string("expected a wall clock ") + engine::kWallClockRange + ", found " +
              shown(field(j, "wall_clock"))};
  if (j.contains("time_zone")) s.timeZone = value<std::string>(j, "time_zone");
  s.firstReminderId = value<int>(j, "first_reminder_id");
  s.headless = value<bool>(j, "headless");
  std::tie(s.width, s.height) = size(j, "screen");
  std::tie(h.windowWidth, h.windowHeight) = size(j, "window");
  h.scene = value<std::string>(j, "scene");
  h.store = storeValues(field(j, "store"));
  return h;
}

// One line as JSON: a number past a double's range or nesting deeper than
// a recording's is refused like any other line that is not a recording's.
Json parseLine(const std::string& text) {
  const auto notDeep = [](int depth, nlohmann::json::parse_event_t, Json&) {
    if (depth >= kMaxDepth) // the outermost [ or { is at depth 0
      throw Bad{"expected at most " + std::to_string(kMaxDepth) + " levels of [ and {, found more"};
    return true;
  };
  try {
    // A Bad thrown by the callback is not one of the library's exceptions, so it passes the
    // handler below with its own message about the depth.
    return Json::parse(text, notDeep);
  } catch (const nlohmann::json::exception&) {
    throw Bad{"expected one JSON object, found '" + text.substr(0, 60) + "'"};
  }
}

const Json& events(const Json& j) {
  const Json& list = field(j, "events");
  if (!list.is_array()) throw Bad{"expected the events as a list, found " + shown(list)};
  return list;
}

} // namespace

// Picks the setter by the kind each value holds, so an int stays an int. Keys that the store has
// beyond these are left as they are.
void restoreStore(engine::Store& store, const StoreValues& values) {
  for (const auto& [key, value] : values)
    std::visit(
        [&store, &key = key](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>)
            store.setInt(key, v);
          else if constexpr (std::is_same_v<T, float>)
            store.setFloat(key, v);
          else
            store.setString(key, v);
        },
        value);
}

long long Recording::stepCount() const {
  // A line may stand for many steps, so the counts are added up and not the lines.
  long long n = 0;
  for (const RecordedSteps& s : steps) n += s.count;
  return n;
}

// Gives the whole recording or one message of the form "file:line: reason", never a part of a
// recording along with an error.
std::variant<Recording, std::string> readRecording(std::istream& in, const std::string& file) {
  Recording rec;
  int number = 0;
  long long nextStep = 1;
  double wall = 0; // the wall clock the steps so far take the replay to
  std::string text;
  try {
    while (std::getline(in, text)) {
      ++number;
      if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
      const Json j = parseLine(text);
      if (number == 1) {
        rec.header = header(j);
        wall = rec.header.setup.wallStart;
        continue;
      }
      if (rec.end) throw Bad{"expected nothing after the end line"};
      if (!j.is_object()) throw Bad{"expected a step or the end line, found " + shown(j)};
      if (j.contains("end")) {
        const Json& e = j.at("end");
        RecordingEnd end;
        end.steps = value<long long>(e, "steps");
        end.results = value<std::vector<std::string>>(e, "results");
        end.store = storeValues(field(e, "store"));
        if (e.contains("events"))
          for (const Json& event : events(e)) end.events.push_back(app::event(event));
        rec.end = std::move(end);
        continue;
      }
      RecordedSteps s;
      const auto step = value<long long>(j, "step");
      // A line names its first step: after step 1 with a count of 120 the next line must say 121.
      // This finds lines lost from the middle of a file.
      if (step != nextStep)
        throw Bad{"expected step " + std::to_string(nextStep) + ", found step " +
                  std::to_string(step)};
      const auto dt = value<double>(j, "dt");
      if (!(dt >= 0 && dt <= kMaxStepSeconds))
        throw Bad{"expected a step time from 0 to " + whole(kMaxStepSeconds) + " seconds, found " +
                  shown(field(j, "dt"))};
      s.dt = static_cast<float>(dt);
      if (j.contains("count")) s.count = value<long long>(j, "count");
      if (s.count < 1) throw Bad{"expected a count of 1 or more"};
      // Compares with what is left rather than adding to nextStep, since a huge count could
      // overflow the sum. With nextStep at 1 the whole 100000000 is left, and after the last
      // allowed step 0 is.
      if (s.count > kMaxSteps - nextStep + 1)
        throw Bad{"expected at most " + std::to_string(kMaxSteps) + " steps in all, found " +
                  std::to_string(s.count) + " more from step " + std::to_string(nextStep)};
      if (j.contains("events"))
        for (const Json& e : events(j)) s.events.push_back(event(e));
      for (const engine::InputEvent& e : s.events)
        if (e.kind == Kind::Clock || e.kind == Kind::Sync) wall += e.value;
      // Moves the clock over the whole line at once: 100 steps of 0.5 seconds add 50. Without this
      // a file could take the replay to a date the clock cannot show, though each step is within
      // its limit.
      wall += static_cast<double>(s.dt) * static_cast<double>(s.count);
      if (!engine::saneWallClock(wall))
        throw Bad{std::string("expected the wall clock to stay ") + engine::kWallClockRange +
                  ", found it taken to " + (wall < 0 ? "before 1970" : "9000 or later")};
      nextStep += s.count;
      rec.steps.push_back(std::move(s));
    }
    if (number == 0) throw Bad{"expected a recording's header, found an empty file"};
  } catch (const Bad& bad) {
    return file + ":" + std::to_string(std::max(number, 1)) + ": " + bad.message;
  }
  return rec;
}

// --- Recorder -------------------------------------------------------------------------

Recorder::Recorder(const engine::Runtime& rt, std::unique_ptr<std::ostream> out,
                   RecordingHeader header)
    : rt_(rt), out_(std::move(out)), header_(std::move(header)), results_(rt) {}

// Writes nothing: without a call to finish() the file has no end line, and a run of quiet steps
// still being counted is not in it.
Recorder::~Recorder() = default;

// The flush after each line means that a run cut short leaves the lines written so far.
void Recorder::line(const std::string& text) { *out_ << text << '\n' << std::flush; }

// Called from the first step() or from finish(), not from the constructor, so the screen size is
// the one in force when the run starts.
void Recorder::writeHeader() {
  header_.setup.width = rt_.screen().width;
  header_.setup.height = rt_.screen().height;
  line(headerJson(header_).dump());
  headerWritten_ = true;
}

void Recorder::seen(const engine::InputEvent& e) {
  if (e.kind == Kind::Abandon) {
    // A level already decided is noted before the one being timed is given up.
    // ReplayDriver::apply() keeps the same order; if the two differed, the result lines would no
    // longer match at the end.
    if (auto decided = results_.afterStep()) lines_.push_back(*decided);
    if (results_.timing()) lines_.push_back(results_.abandon());
  }
  pending_.push_back(e);
}

void Recorder::flushRun() {
  // A count of 0 means that no run is waiting, so this can be called before any other line is
  // written.
  if (runCount_ == 0) return;
  Json j;
  j["step"] = runStart_;
  j["dt"] = static_cast<double>(runDt_);
  if (runCount_ > 1) j["count"] = runCount_;
  line(j.dump());
  runCount_ = 0;
}

void Recorder::step(float dt) {
  if (!headerWritten_) writeHeader();
  if (auto decided = results_.afterStep()) lines_.push_back(*decided);
  ++steps_;
  // Three quiet steps of equal length and then a step with a tap give two lines: step 1 with a
  // count of 3, then step 4 with its events. A step with events is written at once and never
  // joined to others.
  if (pending_.empty()) {
    // The times must be exactly equal, since the replay runs the whole line with one dt and any
    // difference could change the outcome.
    if (runCount_ > 0 && dt == runDt_) {
      ++runCount_;
      return;
    }
    flushRun();
    runStart_ = steps_;
    runDt_ = dt;
    runCount_ = 1;
    return;
  }
  // The waiting run goes out first, to keep the step numbers in the file rising.
  flushRun();
  Json j;
  j["step"] = steps_;
  j["dt"] = static_cast<double>(dt);
  Json events = Json::array();
  for (const engine::InputEvent& e : pending_) events.push_back(eventJson(e));
  j["events"] = std::move(events);
  line(j.dump());
  pending_.clear();
}

void Recorder::finish(const engine::Store& store) {
  if (!headerWritten_) writeHeader();
  // Picks up a result from the last step, which no further step() will ask for, before the result
  // lines are written.
  if (auto decided = results_.afterStep()) lines_.push_back(*decided);
  flushRun();
  Json end;
  end["steps"] = steps_;
  // What came after the last step (the bot giving its last level up).
  if (!pending_.empty()) {
    Json events = Json::array();
    for (const engine::InputEvent& e : pending_) events.push_back(eventJson(e));
    end["events"] = std::move(events);
  }
  end["results"] = lines_;
  end["store"] = storeJson(store.all());
  Json j;
  j["end"] = std::move(end);
  line(j.dump());
}

// --- Replay -----------------------------------------------------------------------------

ReplayDriver::ReplayDriver(engine::Runtime& rt, Recording recording, std::string file,
                           std::ostream& out, std::ostream& err)
    : rt_(rt), rec_(std::move(recording)), file_(std::move(file)), out_(out), err_(err),
      results_(rt) {
  // With no steps there is no group to index, so the replay counts as over from the start.
  over_ = rec_.steps.empty();
}

void ReplayDriver::print(const std::optional<std::string>& line) {
  if (!line) return;
  out_ << *line << '\n' << std::flush;
  // Kept as well as printed, so that compareEnd() can hold the lines against the recorded ones.
  lines_.push_back(*line);
}

// The recorded step time replaces the measured one, which makes the replay independent of the
// speed of the machine. A group's events go in before its first step only.
float ReplayDriver::beforeStep(engine::InputPort& in, float measured) {
  if (over_) return measured;
  const RecordedSteps& s = rec_.steps[group_];
  if (inGroup_ == 0) apply(in, s.events);
  return s.dt;
}

void ReplayDriver::apply(engine::InputPort& in, const std::vector<engine::InputEvent>& events) {
  for (const engine::InputEvent& e : events) {
    // Handled here and not passed on to the input: it closes the timing of a level, in the order
    // Recorder::seen() used.
    if (e.kind == Kind::Abandon) {
      print(results_.afterStep());
      if (results_.timing()) print(results_.abandon());
      continue;
    }
    in.replay(e);
    // A scene loaded from outside: its level is timed from now.
    if (e.kind == Kind::Scene) print(results_.afterStep());
  }
}

bool ReplayDriver::afterStep(engine::InputPort& in) {
  if (over_) return false;
  print(results_.afterStep());
  ++stepsRun_;
  // After a group's last step the next group starts at its own first step, where beforeStep()
  // hands in its events.
  if (++inGroup_ == rec_.steps[group_].count) {
    inGroup_ = 0;
    ++group_;
  }
  if (group_ < rec_.steps.size()) return true;
  over_ = true;
  // Events after the last step can still add a result line, so they are applied before the
  // comparison. over_ is already set, so this happens once.
  if (rec_.end) apply(in, rec_.end->events);
  compareEnd();
  return false;
}

void ReplayDriver::compareEnd() {
  if (!rec_.end) return; // a trimmed recording: nothing to compare
  const RecordingEnd& end = *rec_.end;
  // Reports and goes on, so one replay can name a difference in steps, results and progress
  // together; one is enough for the failed exit code.
  const auto differs = [&](const std::string& what) {
    err_ << file_ << ": the replay ended unlike its recording: " << what << '\n';
    code_ = kExitFailed;
  };
  if (end.steps != stepsRun_)
    differs("the recording ended after " + std::to_string(end.steps) + " steps, the replay after " +
            std::to_string(stepsRun_));
  if (end.results != lines_)
    differs("its level results were " + std::to_string(end.results.size()) +
            " lines that differ from the replay's " + std::to_string(lines_.size()));
  const StoreValues now = rt_.store().all();
  // Compares every key, with the kind and exact value of each: an extra key counts as a difference
  // too.
  if (now != end.store)
    differs("the progress differs (recorded " + storeJson(end.store).dump() + ", replayed " +
            storeJson(now).dump() + ")");
}

int ReplayDriver::exitCode(bool windowClosed) {
  // Closing the window early is no failure, as the comparison has not run by then. Once the replay
  // is over, its verdict stands however the window was closed.
  if (windowClosed && !over_) return 0; // stopped by the viewer
  return code_;
}

} // namespace app
