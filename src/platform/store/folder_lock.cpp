/*
 * Holds an advisory lock on a data folder for as long as one descriptor stays open. take() opens
 * the folder and polls flock() without blocking until it succeeds or the wait runs out. Moving a
 * FolderLock hands the descriptor on and leaves -1 behind, so one object closes it and ends the
 * lock.
 */
#include "platform/store/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

std::optional<FolderLock> FolderLock::take(const std::filesystem::path& folder, Mode mode,
                                           std::chrono::milliseconds wait, std::string& why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open the folder (" + std::generic_category().message(errno) + ")";
    return std::nullopt;
  }
  // Owns fd from here on, so the failing returns below close it.
  FolderLock lock(fd);
  const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto until = std::chrono::steady_clock::now() + wait;
  while (::flock(fd, operation) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = "cannot lock the folder (" + std::generic_category().message(errno) + ")";
      return std::nullopt;
    }
    // Tested after a failed try, so a wait of zero still makes one attempt.
    if (std::chrono::steady_clock::now() >= until) {
      why = mode == Mode::Alone ? "the game is running on this data folder"
                                : "a store command is changing the progress";
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_); // closing lets the lock go
}

} // namespace platform
