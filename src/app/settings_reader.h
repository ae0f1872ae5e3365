#pragma once
// Reading a TOML settings file one value at a time: a value the game cannot
// use is reported with the file and the value as written there, and leaves
// the default in place; keys nothing reads are reported as likely typos.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "engine/math.h"

namespace app {

class SettingsReader {
public:
  SettingsReader(const toml::table& table, std::string file, std::string_view text,
                 std::ostream& warnings);

  void number(std::string_view key, float& out, float lo, float hi);
  void number(std::string_view key, double& out, double lo, double hi);
  void integer(std::string_view key, int& out, int lo, int hi);
  // A list of whole numbers, each from lo to hi.
  void integers(std::string_view key, std::vector<int>& out, int lo, int hi);
  // true or false.
  void flag(std::string_view key, bool& out);
  // Two positive numbers, [x, y].
  void pair(std::string_view key, engine::Vec2& out, float hi);
  // A text that `accept` takes (it says what it wants when it does not).
  void text(std::string_view key, std::string& out, std::string_view wanted,
            const std::function<bool(std::string_view)>& accept);
  // Keys the file has that nothing reads: most likely a typo.
  void reportUnknown() const;

private:
  static std::string shortest(double v);
  // The value as the file spells it.
  std::string written(const toml::node& node) const;
  void reject(std::string_view key, const toml::node& node, const std::string& wanted,
              const std::string& fallback);
  void unknown(const std::string& key) const;

  const toml::table& table_;
  std::string file_;
  std::ostream& warnings_;
  std::vector<std::string> known_;
  std::vector<std::string_view> lines_;
};

// The parsed file, with its text kept in `text` for the reader. Nothing
// when the file does not exist; nothing with a warning ending in
// `fallback` when it cannot be read or parsed.
std::optional<toml::table> parseSettingsFile(const std::filesystem::path& file, std::string& text,
                                             std::string_view fallback, std::ostream& warnings);

} // namespace app
