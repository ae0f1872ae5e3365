#pragma once
// Who is using a data folder. A running game shares it with other copies
// of the game; a store command that changes the progress needs it alone,
// since a running game keeps the progress in memory and would write its
// own values over the change. An advisory lock on the folder itself, so
// that it never meets SQLite's own locks on the files inside.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class FolderLock {
public:
  enum class Mode { Shared, Alone };

  // Takes the lock, trying again for up to `wait` while another holder
  // keeps it. Nothing when it could not be taken; `why` then says why.
  static std::optional<FolderLock> take(const std::filesystem::path& folder, Mode mode,
                                        std::chrono::milliseconds wait, std::string& why);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

} // namespace platform
