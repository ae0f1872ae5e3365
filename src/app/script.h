#pragma once
// The script language of `--script FILE`: one command per line, `#` starts
// a comment (at the start of a line or after a space), blank lines are
// skipped. Positions are fractions of the screen: 0 0 its top left, 1 1
// its bottom right. docs/scripts-and-recordings.md lists the commands.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace app {

struct ScriptCommand {
  enum class Op {
    Wait,        // wait S
    Tap,         // tap X Y
    Drag,        // drag X1 Y1 X2 Y2 S
    Down,        // down X Y
    Move,        // move X Y
    Up,          // up
    Key,         // key escape|space|back
    Press,       // press HANDLER [ARG]
    Play,        // play
    Clock,       // clock +S
    ExpectScene, // expect scene NAME
    ExpectStore, // expect store KEY VALUE | expect store KEY absent
    ExpectShown, // expect shown NAME
    ExpectHidden,
    ExpectText, // expect text NAME TEXT
    Screenshot, // screenshot PATH (a window only)
    Log,        // log TEXT
    Quit,
  };
  Op op = Op::Quit;
  int line = 0;
  engine::Vec2 from{}, to{}; // fractions of the screen
  double seconds = 0;        // wait, drag, clock
  std::string name;          // key, handler, scene, store key, object, path, text
  std::string arg;           // press ARG; expect store VALUE; expect text TEXT (\n: a line break)
  bool absent = false;       // expect store KEY absent
  bool prefix = false;       // expect text TEXT*: the text starts with TEXT
};

struct Script {
  std::string file; // as given, for the messages
  std::vector<ScriptCommand> commands;
};

// The whole script, or the first line that cannot be run, as
// "FILE:LINE: what was expected, what was found". `window`: whether the
// run has a window (screenshot needs one).
std::variant<Script, std::string> parseScript(std::string_view text, const std::string& file,
                                              bool window);

// A screenshot writes a new picture, never over a file that was there
// before the run: the first `screenshot PATH` whose PATH exists now, as
// "FILE:LINE: what was expected, what was found"; empty when there is none.
std::string takenScreenshotPath(const Script& script);
// A path as screenshots compare them (absolute, without "." and "..").
std::string screenshotKey(const std::string& path);

} // namespace app
