#pragma once
// The file --record writes into, as a stream that remembers why a write
// failed (a full disk), so that a recording cut short is reported instead
// of ending as if it were whole. Opened before the run takes its data
// folder, emptied only once the run goes ahead: a run refused meanwhile
// leaves an earlier recording there as it was.
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace app {

class RecordingFile final : public std::ostream {
public:
  // Nothing when the file cannot be opened for writing; `why` then says why.
  static std::unique_ptr<RecordingFile> open(const std::filesystem::path& file, std::string& why);
  // Writes to `fd`, open on `file` (which open() made when `created`).
  RecordingFile(std::filesystem::path file, int fd, bool created);
  ~RecordingFile() override;

  // Empties the file: the run goes ahead and records into it.
  void start();
  // Takes away the file open() made, when nothing was recorded into it.
  void discard();
  // The first failed write's errno (0: every write so far went through).
  int error() const { return sink_.error; }

private:
  struct Sink final : public std::streambuf {
    int fd = -1;
    int error = 0;
    std::array<char, 16384> buffer{};
    Sink() { setp(buffer.data(), buffer.data() + buffer.size()); }
    int_type overflow(int_type c) override;
    int sync() override;
    bool drain();
  };

  std::filesystem::path file_;
  bool created_;
  Sink sink_;
};

// "disk full" for a full disk or quota, else the system's words.
std::string writeFailure(int error);

} // namespace app
