#pragma once
// A data folder of a run's own, for runs that must leave the player's
// alone (headless runs and replays without --data-dir): made fresh and
// empty under the system's temp folder, removed with everything in it when
// the run ends.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class ScratchFolder {
public:
  // Nothing when it cannot be made; `why` then says why.
  static std::optional<ScratchFolder> make(std::string& why);

  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&& other) noexcept;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& path() const { return path_; }

private:
  explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_; // empty once moved from
};

} // namespace platform
