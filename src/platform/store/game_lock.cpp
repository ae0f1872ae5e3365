#include "platform/store/game_lock.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The pid the holder wrote into the file; 0 when there is none yet.
pid_t holderIn(int fd) {
  std::array<char, 32> text{};
  const ssize_t got = ::pread(fd, text.data(), text.size() - 1, 0);
  if (got <= 0) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + got, pid);
  return error == std::errc() && pid > 0 ? pid : 0;
}

void writeHolder(int fd) {
  const std::string text = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

std::string because(const fs::path& file, int error) {
  return fmt::format("cannot keep {} ({}); another game on this folder is not kept out",
                     file.string(), std::generic_category().message(error));
}

} // namespace

GameLock::Taken GameLock::take(const fs::path& folder) {
  Taken taken;
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const fs::path file = fileIn(folder);
  // Not followed through a link, and a pipe in its place does not hang the open.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    // In a folder the player may not write to no game saves anything: nothing to keep out.
    const int error = errno;
    if (::access(folder.c_str(), W_OK) == 0) taken.warning = because(file, error);
    return taken;
  }
  // Closed unless taken: closing lets nothing of another holder's go.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    taken.warning = fmt::format("{} is not a regular file; it is left alone, and another game on "
                                "this folder is not kept out",
                                file.string());
    return taken;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      taken.warning = because(file, errno);
      return taken;
    }
    // The holder writes its pid a moment after it takes the lock.
    pid_t holder = holderIn(fd);
    for (int i = 0; holder == 0 && i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      holder = holderIn(fd);
    }
    taken.refused = Refusal{holder};
    return taken;
  }
  writeHolder(fd);
  taken.lock = GameLock(std::exchange(guard.fd, -1));
  return taken;
}

GameLock::GameLock(GameLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

GameLock& GameLock::operator=(GameLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

GameLock::~GameLock() {
  if (fd_ < 0) return;
  // A game that ended well leaves no pid behind; closing lets the lock go.
  (void)!::ftruncate(fd_, 0);
  ::close(fd_);
}

std::string refusalLine(const GameLock::Refusal& refusal, const fs::path& folder) {
  const std::string pid = refusal.holder > 0 ? fmt::format(" (pid {})", refusal.holder) : "";
  return fmt::format("brickbreaker: already running on this data folder{}: {}", pid,
                     folder.string());
}

} // namespace platform
