// Reading the "Game" scene's designer values from scenes/game.toml.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "app/game_scene.h"

namespace app {
namespace {

// Reads one value at a time from the file's table; anything it cannot use
// is reported and leaves the default in place.
class SettingsReader {
public:
  SettingsReader(const toml::table& table, std::string file, std::string_view text,
                 std::ostream& warnings)
      : table_(table), file_(std::move(file)), warnings_(warnings) {
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      lines_.emplace_back(text.substr(at, end - at));
      at = end + 1;
    }
  }

  void number(std::string_view key, float& out, float lo, float hi) {
    known_.emplace_back(key);
    const toml::node* node = table_.at_path(key).node();
    if (!node) return;
    const std::optional<double> v = node->value<double>();
    if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
      reject(key, *node, "a number from " + shortest(lo) + " to " + shortest(hi), shortest(out));
      return;
    }
    out = static_cast<float>(*v);
  }

  void integer(std::string_view key, int& out, int lo, int hi) {
    known_.emplace_back(key);
    const toml::node* node = table_.at_path(key).node();
    if (!node) return;
    const toml::value<std::int64_t>* v = node->as_integer();
    if (!v || v->get() < lo || v->get() > hi) {
      reject(key, *node, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
             std::to_string(out));
      return;
    }
    out = static_cast<int>(v->get());
  }

  // Two positive numbers, [x, y].
  void pair(std::string_view key, engine::Vec2& out, float hi) {
    known_.emplace_back(key);
    const toml::node* node = table_.at_path(key).node();
    if (!node) return;
    const toml::array* a = node->as_array();
    std::optional<double> x, y;
    if (a && a->size() == 2) {
      x = (*a)[0].value<double>();
      y = (*a)[1].value<double>();
    }
    auto fits = [hi](const std::optional<double>& v) { return v && *v > 0 && *v <= hi; };
    if (!fits(x) || !fits(y)) {
      reject(key, *node, "two numbers above 0 and up to " + shortest(hi),
             "[" + shortest(out.x) + ", " + shortest(out.y) + "]");
      return;
    }
    out = {static_cast<float>(*x), static_cast<float>(*y)};
  }

  // Keys the file has that nothing reads: most likely a typo.
  void reportUnknown() const {
    for (const auto& [section, node] : table_) {
      const toml::table* inner = node.as_table();
      if (!inner) {
        unknown(std::string(section.str()));
        continue;
      }
      for (const auto& [key, value] : *inner) {
        (void)value;
        std::string path = std::string(section.str()) + "." + std::string(key.str());
        if (std::find(known_.begin(), known_.end(), path) == known_.end()) unknown(path);
      }
    }
  }

private:
  static std::string shortest(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

  // The value as the file spells it.
  std::string written(const toml::node& node) const {
    const toml::source_region& r = node.source();
    if (r.begin.line == r.end.line && r.begin.line >= 1 && r.begin.line <= lines_.size() &&
        r.begin.column >= 1 && r.end.column > r.begin.column) {
      const std::string_view line = lines_[r.begin.line - 1];
      if (r.end.column - 1 <= line.size())
        return std::string(line.substr(r.begin.column - 1, r.end.column - r.begin.column));
    }
    std::ostringstream shown;
    node.visit([&](const auto& n) { shown << n; });
    return shown.str();
  }

  void reject(std::string_view key, const toml::node& node, const std::string& wanted,
              const std::string& fallback) {
    warnings_ << file_ << ": " << key << " = " << written(node) << " is not " << wanted
              << "; using the default " << fallback << '\n';
  }

  void unknown(const std::string& key) const {
    warnings_ << file_ << ": unknown setting " << key << " is ignored\n";
  }

  const toml::table& table_;
  std::string file_;
  std::ostream& warnings_;
  std::vector<std::string> known_;
  std::vector<std::string_view> lines_;
};

void read(SettingsReader& r, GameSceneSettings& s) {
  r.number("camera.half_height", s.cameraHalfHeight, 1.0f, 50.0f);
  r.number("ball.start_speed", s.ballStartSpeed, 0.5f, 30.0f);
  r.number("ball.max_speed", s.ballMaxSpeed, 0.5f, 30.0f);
  r.pair("paddle.regular_size", s.paddleRegularSize, 20.0f);
  r.pair("paddle.large_size", s.paddleLargeSize, 20.0f);
  r.pair("paddle.xlarge_size", s.paddleXLargeSize, 20.0f);
  r.pair("paddle.collider_regular_size", s.colliderRegularSize, 20.0f);
  r.pair("paddle.collider_large_size", s.colliderLargeSize, 20.0f);
  r.pair("paddle.collider_xlarge_size", s.colliderXLargeSize, 20.0f);
  r.integer("levels.max_level", s.maxLevel, 1, 100000);
  r.number("levels.brick_gap", s.distanceBrickSpace, 0.0f, 0.05f);
  r.number("pickups.fall_speed", s.pickupFallSpeed, 0.1f, 50.0f);
  r.number("pickups.spin", s.pickupSpin, -3600.0f, 3600.0f);
  r.integer("popups.initial_size", s.popupPoolSize, 0, 1000);
}

} // namespace

GameSceneSettings loadGameSceneSettings(const std::filesystem::path& tomlFile,
                                        std::ostream& warnings) {
  GameSceneSettings s;
  std::error_code ec;
  if (!std::filesystem::exists(tomlFile, ec)) return s;
  const std::string file = tomlFile.string();
  std::ifstream in(tomlFile, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    warnings << file << ": cannot be read; using the default scene values\n";
    return s;
  }
  const std::string text = bytes.str();
  toml::table table;
  try {
    table = toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    warnings << file << ":" << e.source().begin.line << ": " << e.description()
             << "; using the default scene values\n";
    return s;
  }
  SettingsReader reader(table, file, text, warnings);
  read(reader, s);
  reader.reportUnknown();
  return s;
}

} // namespace app
