#include "engine/store.h"

namespace engine {

namespace {

// A key holding another type reads as the asked type's zero, like an absent one.
template <class T>
const T* find(const std::map<std::string, Store::Value, std::less<>>& values,
              std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
void put(std::map<std::string, Store::Value, std::less<>>& values, std::string_view key, T value) {
  const auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

} // namespace

std::int32_t MemoryStore::getInt(std::string_view key, std::int32_t absent) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return absent;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : 0;
}

float MemoryStore::getFloat(std::string_view key) const {
  const auto* value = find<float>(values_, key);
  return value ? *value : 0.0f;
}

std::string MemoryStore::getString(std::string_view key) const {
  const auto* value = find<std::string>(values_, key);
  return value ? *value : std::string();
}

bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::setInt(std::string_view key, std::int32_t value) { put(values_, key, value); }

void MemoryStore::setFloat(std::string_view key, float value) { put(values_, key, value); }

void MemoryStore::setString(std::string_view key, std::string_view value) {
  put(values_, key, std::string(value));
}

} // namespace engine
