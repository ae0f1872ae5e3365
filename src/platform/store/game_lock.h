#pragma once
// One game at a time on a data folder. Two games on one folder would each
// keep the progress in memory and write their own values over the other's
// (a level won in one, gold spent in the other). The holder keeps an
// advisory lock on `game.lock` in the folder, which names its process;
// the lock goes with the process however it ends, so the file a killed
// game leaves behind never keeps the next one out.
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

class GameLock {
public:
  // What keeps a game off the folder.
  struct Refusal {
    pid_t holder = 0; // the game holding it; 0 when it cannot be told
  };
  struct Taken;

  // Takes the folder (created when missing) for this process. Refused when
  // another game holds it. A folder where the lock cannot be kept (one the
  // player may not write to, where no game can save anything either) is
  // taken without a lock; `warning` then says why.
  static Taken take(const std::filesystem::path& folder);

  GameLock(GameLock&& other) noexcept;
  GameLock& operator=(GameLock&& other) noexcept;
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;
  ~GameLock();

  static std::filesystem::path fileIn(const std::filesystem::path& folder) {
    return folder / "game.lock";
  }

private:
  explicit GameLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct GameLock::Taken {
  std::optional<GameLock> lock; // none: refused, or held without a lock
  std::optional<Refusal> refused;
  std::string warning;
};

// The line a refused game leaves with: "already running on this data
// folder (pid N)", and the folder.
std::string refusalLine(const GameLock::Refusal& refusal, const std::filesystem::path& folder);

} // namespace platform
