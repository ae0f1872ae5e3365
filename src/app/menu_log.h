#pragma once
// A game started from the desktop's menu has no terminal to tell: its
// warnings and its diagnostic log go to brickbreaker.log in the player's
// state folder instead (the last run's only; --log FILE or a --data-dir
// choose otherwise).
#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/command_line.h"

namespace app {

// A player's window game on the player's own folders without --log: what
// the desktop's menu starts, with no terminal to tell.
bool startedFromTheMenu(const Options& opt);

class MenuLog {
public:
  // Starts the file anew for a player's window game on the player's own
  // folders without --log; otherwise (or when it cannot be written) keeps
  // to `err` alone.
  MenuLog(const Options& opt, std::ostream& err);
  MenuLog(const MenuLog&) = delete;
  MenuLog& operator=(const MenuLog&) = delete;

  bool open() const { return file_ != nullptr; }
  // The log's path, for the run's diagnostic log; empty when not open.
  const std::string& path() const { return path_; }
  // Where warnings go: `err` and the file, or `err` alone.
  std::ostream& warnings() { return open() ? both_ : err_; }

private:
  // Every character to both buffers.
  class Tee final : public std::streambuf {
  public:
    void join(std::streambuf* a, std::streambuf* b) {
      a_ = a;
      b_ = b;
    }

  private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
    std::streambuf *a_ = nullptr, *b_ = nullptr;
  };

  std::ostream& err_;
  std::string path_;
  std::unique_ptr<std::ofstream> file_;
  Tee tee_;
  std::ostream both_{&tee_};
};

} // namespace app
