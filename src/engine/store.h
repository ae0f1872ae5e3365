#pragma once
// Persistent key-value store the game keeps its progress in. Keys are
// case-sensitive; an absent key reads as the type's zero (or the caller's
// default for integers). Every write is durable when it returns.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Store {
public:
  using Value = std::variant<std::int32_t, float, std::string>;

  virtual ~Store() = default;

  virtual std::int32_t getInt(std::string_view key, std::int32_t absent = 0) const = 0;
  virtual float getFloat(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;

  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  // Every stored key with its value, ordered by key (support and tests).
  virtual std::map<std::string, Value, std::less<>> all() const = 0;
};

// Store kept in memory only: tests, level-info and a fallback when the
// saved store cannot be opened.
class MemoryStore final : public Store {
public:
  std::int32_t getInt(std::string_view key, std::int32_t absent = 0) const override;
  float getFloat(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  std::map<std::string, Value, std::less<>> all() const override { return values_; }

private:
  std::map<std::string, Value, std::less<>> values_;
};

} // namespace engine
