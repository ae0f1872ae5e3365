/*
 * Buffers streamed text and writes it to a file descriptor, keeping the first errno met. open()
 * leaves old contents alone; the caller then either calls start() before writing or gives up with
 * discard(). A full buffer or a flush leads to drain(), which does the writing.
 */
#include "app/recording_file.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace app {

std::string writeFailure(int error) {
  if (error == ENOSPC || error == EDQUOT) return "disk full";
  return std::generic_category().message(error);
}

std::unique_ptr<RecordingFile> RecordingFile::open(const std::filesystem::path& file,
                                                   std::string& why) {
  bool created = true;
  // O_EXCL fails on an existing name, which tells a new file from an old one; neither open
  // truncates.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    why = std::generic_category().message(errno);
    return nullptr;
  }
  return std::make_unique<RecordingFile>(file, fd, created);
}

RecordingFile::RecordingFile(std::filesystem::path file, int fd, bool created)
    : std::ostream(nullptr), file_(std::move(file)), created_(created) {
  sink_.fd = fd;
  rdbuf(&sink_);
}

RecordingFile::~RecordingFile() {
  flush();
  if (sink_.fd >= 0 && ::close(sink_.fd) != 0 && sink_.error == 0) sink_.error = errno;
}

void RecordingFile::start() {
  if (::ftruncate(sink_.fd, 0) != 0 && sink_.error == 0) sink_.error = errno;
}

void RecordingFile::discard() {
  if (!created_) return;
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

bool RecordingFile::Sink::drain() {
  const char* at = pbase();
  // A write may be partial: 10000 of 16384 bytes leaves 6384 for the next pass. Once error is set,
  // nothing more is written.
  while (at < pptr() && error == 0) {
    const ssize_t wrote = ::write(fd, at, static_cast<std::size_t>(pptr() - at));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0)
      error = wrote < 0 ? errno : EIO;
    else
      at += wrote;
  }
  // What could not be written is dropped: the stream has failed for good.
  setp(buffer.data(), buffer.data() + buffer.size());
  return error == 0;
}

RecordingFile::Sink::int_type RecordingFile::Sink::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int RecordingFile::Sink::sync() { return drain() ? 0 : -1; }

} // namespace app
