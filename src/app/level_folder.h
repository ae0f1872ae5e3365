#pragma once
// The game's "Levels/<n>" served from a folder of any name, so that a
// designer's working folder reads exactly like the shipped one (the game
// counts its levels up to the highest number there, so that each level
// plays as itself even when the folder holds only some). Optionally
// every level is served with another return limit (the prover measures
// what the bot needs with no limit in its way).
#include <filesystem>
#include <optional>

#include "engine/resources.h"

namespace app {

class LevelFolder final : public engine::Resources {
public:
  explicit LevelFolder(std::filesystem::path dir, std::optional<int> limit = std::nullopt)
      : files_(std::move(dir)), limit_(limit) {}

  std::optional<std::string> text(std::string_view path) const override;
  int count(std::string_view folder) const override;

private:
  engine::FolderResources files_;
  std::optional<int> limit_;
};

// The level text with its return limit (line 1) replaced; unchanged when
// it has no such line.
std::string withLimit(std::string text, int limit);

} // namespace app
