/*
 * Turns script text into a list of checked commands, or into one message about the first bad line.
 * parseScript cuts the text into lines, split drops the comment and finds the words, and command
 * (with expect for its own family) picks the form by the leading words and checks the arguments
 * through Reader. A refusal at any depth is thrown as Bad and caught in parseScript, which puts
 * the file and line number in front. Nothing is executed here; two further functions compare
 * screenshot paths and look on disk for pictures already there.
 */
#include "app/script.h"

#include <filesystem>
#include <optional>
#include <set>

#include "app/numbers.h"
#include "engine/wall_clock.h"

namespace app {
namespace {

using Op = ScriptCommand::Op;

// The longest a wait or a drag may take: an hour of play (days pass with
// `clock +S`), so that no line keeps a headless run busy for days.
constexpr double kMaxWaitSeconds = 3600;

// The words of a line before its comment, and the text after the first n.
struct Words {
  // Views into the script's text, valid only while that text lives; what a command keeps is copied
  // into its own strings.
  std::vector<std::string_view> words;
  std::string_view line; // without the comment, trimmed

  // Everything after the first n words, as written.
  std::string rest(std::size_t n) const {
    // Each round drops the blanks and then one word, leaving the remainder untouched. For "expect
    // text title Hello  world", rest(3) gives "Hello  world" with both inner spaces, which joining
    // the words again would lose.
    std::string_view r = line;
    for (std::size_t i = 0; i < n && !r.empty(); ++i) {
      // The searches return npos when nothing is found; min turns that into "up to the end", as
      // remove_prefix must not go past the size.
      r.remove_prefix(std::min(r.size(), r.find_first_not_of(" \t")));
      r.remove_prefix(std::min(r.size(), r.find_first_of(" \t")));
    }
    const std::size_t first = r.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string() : std::string(r.substr(first));
  }
};

Words split(std::string_view line) {
  // A '#' at the start or after a space starts the comment.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      // "wait 1 # pause" becomes "wait 1 ", while the '#' in "log a#b" stays part of the text.
      line = line.substr(0, i);
      break;
    }
  // Lines ending in CRLF leave a '\r' here. It goes before the trimming, which looks for spaces
  // and tabs and would stop at it.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t end = line.find_last_not_of(" \t");
  line = end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
  Words w;
  w.line = line;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = line.find_first_not_of(" \t", i);
    if (start == std::string_view::npos) break;
    const std::size_t stop = std::min(line.size(), line.find_first_of(" \t", start));
    w.words.push_back(line.substr(start, stop - start));
    i = stop;
  }
  return w;
}

// Thrown for a line that cannot be run; the message does not yet say where.
struct Bad {
  std::string message;
};

// A number from 0 to 1, both ends allowed, or nothing.
std::optional<double> fraction(std::string_view text) {
  const auto v = readDecimal(text);
  if (!v || *v < 0 || *v > 1) return std::nullopt;
  return v;
}

// The command's arguments, refused with what the command takes.
class Reader {
public:
  Reader(const Words& w, const char* usage) : w_(w), usage_(usage) {}

  // Counts the words after the first: "tap 0.5 0.5" passes count(2), and so does "expect scene
  // NAME", where "scene" is one of the two. It has to come before point, which indexes the words
  // without checking.
  void count(std::size_t n) const {
    if (w_.words.size() != n + 1) refuse();
  }
  engine::Vec2 point(std::size_t at) const {
    const auto x = fraction(w_.words[at]), y = fraction(w_.words[at + 1]);
    if (!x || !y) refuse();
    return {static_cast<float>(*x), static_cast<float>(*y)};
  }
  // Two refusals: an unreadable or negative number gets the usage, one that is too large gets the
  // limit. "wait 4000" yields "expected at most 3600 seconds, found 'wait 4000'".
  double seconds(std::string_view text, double most) const {
    const auto v = readDecimal(text);
    if (!v || *v < 0) refuse();
    if (*v > most)
      throw Bad{"expected at most " + std::to_string(static_cast<long long>(most)) +
                " seconds, found '" + std::string(w_.line) + "'"};
    return *v;
  }
  // Never returns, which is what lets callers read their optionals right after the check.
  [[noreturn]] void refuse() const {
    throw Bad{std::string("expected ") + usage_ + ", found '" + std::string(w_.line) + "'"};
  }

private:
  const Words& w_;
  const char* usage_;
};

// A text as a script writes it: "\n" is a line break.
std::string textOf(std::string_view written) {
  std::string text;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += written[i];
    }
  }
  return text;
}

ScriptCommand expect(const Words& w) {
  ScriptCommand c;
  // A bare "expect" leaves this empty and falls through to the last branch, which lists the forms.
  const std::string_view what = w.words.size() > 1 ? w.words[1] : "";
  if (what == "scene") {
    Reader(w, "'expect scene NAME'").count(2);
    c.op = Op::ExpectScene;
    c.name = w.words[2];
  } else if (what == "store") {
    const Reader r(w, "'expect store KEY VALUE' or 'expect store KEY absent'");
    // At least four words rather than exactly four, because the value may hold spaces and is taken
    // whole by rest(3).
    if (w.words.size() < 4) r.refuse();
    c.op = Op::ExpectStore;
    c.name = w.words[2];
    c.arg = w.rest(3);
    c.absent = c.arg == "absent";
  } else if (what == "shown" || what == "hidden") {
    Reader(w, what == "shown" ? "'expect shown NAME'" : "'expect hidden NAME'").count(2);
    c.op = what == "shown" ? Op::ExpectShown : Op::ExpectHidden;
    c.name = w.words[2];
  } else if (what == "text") {
    const Reader r(w, "'expect text NAME TEXT'");
    if (w.words.size() < 4) r.refuse();
    c.op = Op::ExpectText;
    c.name = w.words[2];
    c.arg = textOf(w.rest(3));
    // "Score*" is kept as "Score" with prefix set; a '*' anywhere else is ordinary text.
    c.prefix = !c.arg.empty() && c.arg.back() == '*';
    if (c.prefix) c.arg.pop_back();
  } else {
    Reader(w, "'expect scene', 'expect store', 'expect shown', 'expect hidden' or 'expect text'")
        .refuse();
  }
  return c;
}

// Needs at least one word, as parseScript ensures by skipping lines without any. The window flag
// matters to screenshot alone, which is thus refused while parsing and not halfway through a run.
ScriptCommand command(const Words& w, bool window) {
  const std::string_view op = w.words[0];
  ScriptCommand c;
  if (op == "wait") {
    const Reader r(w, "'wait SECONDS'");
    r.count(1);
    c.op = Op::Wait;
    c.seconds = r.seconds(w.words[1], kMaxWaitSeconds);
  } else if (op == "tap" || op == "down" || op == "move") {
    const Reader r(w, op == "tap"    ? "'tap X Y' with X and Y from 0 to 1"
                      : op == "down" ? "'down X Y' with X and Y from 0 to 1"
                                     : "'move X Y' with X and Y from 0 to 1");
    r.count(2);
    c.op = op == "tap" ? Op::Tap : op == "down" ? Op::Down : Op::Move;
    c.from = r.point(1);
  } else if (op == "drag") {
    const Reader r(w, "'drag X1 Y1 X2 Y2 SECONDS' with the X and Y from 0 to 1");
    r.count(5);
    c.op = Op::Drag;
    c.from = r.point(1);
    c.to = r.point(3);
    c.seconds = r.seconds(w.words[5], kMaxWaitSeconds);
  } else if (op == "up" || op == "play" || op == "quit") {
    Reader(w, op == "up" ? "'up' alone" : op == "play" ? "'play' alone" : "'quit' alone").count(0);
    c.op = op == "up" ? Op::Up : op == "play" ? Op::Play : Op::Quit;
  } else if (op == "key") {
    const Reader r(w, "'key escape', 'key space' or 'key back'");
    r.count(1);
    if (w.words[1] != "escape" && w.words[1] != "space" && w.words[1] != "back") r.refuse();
    c.op = Op::Key;
    c.name = w.words[1];
  } else if (op == "press") {
    const Reader r(w, "'press HANDLER' or 'press HANDLER ARG'");
    if (w.words.size() != 2 && w.words.size() != 3) r.refuse();
    c.op = Op::Press;
    c.name = w.words[1];
    if (w.words.size() == 3) c.arg = w.words[2];
  } else if (op == "clock") {
    const Reader r(w, "'clock +SECONDS', such as 'clock +86400'");
    r.count(1);
    // The plus sign is required, then cut off before the number is read: "+86400" gives 86400
    // seconds, one day forward.
    if (!w.words[1].starts_with('+')) r.refuse();
    c.op = Op::Clock;
    // No jump longer than every date the clock may show.
    c.seconds = r.seconds(w.words[1].substr(1), engine::kWallClockEnd);
  } else if (op == "expect") {
    c = expect(w);
  } else if (op == "screenshot") {
    if (w.words.size() < 2) Reader(w, "'screenshot PATH'").refuse();
    if (!window)
      throw Bad{"expected a window for screenshot, found a headless run (screenshot needs a "
                "window)"};
    c.op = Op::Screenshot;
    // The rest of the line, so a path may contain spaces.
    c.name = w.rest(1);
  } else if (op == "log") {
    c.op = Op::Log;
    c.name = w.rest(1);
  } else {
    throw Bad{"expected a command (wait, tap, drag, down, move, up, key, press, play, clock, "
              "expect, screenshot, log, quit), found '" +
              std::string(op) + "'"};
  }
  return c;
}

} // namespace

std::variant<Script, std::string> parseScript(std::string_view text, const std::string& file,
                                              bool window) {
  Script script;
  script.file = file;
  int number = 0;
  // Empty text still passes once and gives a script without commands. The break at the end keeps a
  // final newline from counting as one more line.
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const Words w = split(line);
    if (!w.words.empty()) {
      try {
        ScriptCommand c = command(w, window);
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        c.line = number;
        script.commands.push_back(std::move(c));
      } catch (const Bad& bad) {
        // The first bad line ends the parse, and the commands before it are dropped.
        return file + ":" + std::to_string(number) + ": " + bad.message;
      }
    }
    if (text.empty()) break;
  }
  return script;
}

std::string screenshotKey(const std::string& path) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  // Works on the path's text without resolving links: "shots/../a.png" and "a.png" get the same
  // key. If the absolute path cannot be had, the path as given is normalised instead.
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

std::string takenScreenshotPath(const Script& script) {
  std::set<std::string> earlier; // a path the script writes again is its own picture
  for (const ScriptCommand& c : script.commands) {
    // Only the first use of a path is checked. With "a.png" written twice, the second line is
    // skipped, since by then the file would be the script's own.
    if (c.op != Op::Screenshot || !earlier.insert(screenshotKey(c.name)).second) continue;
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // something already there.
    if (std::filesystem::exists(std::filesystem::symlink_status(c.name, error)))
      return script.file + ":" + std::to_string(c.line) +
             ": expected a path for a new picture, found '" + c.name +
             "' already there (screenshot writes over nothing it did not write itself)";
  }
  return {};
}

} // namespace app
