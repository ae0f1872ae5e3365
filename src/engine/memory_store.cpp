#include "engine/store.h"

#include <exception>

namespace engine {

// --- Batches -----------------------------------------------------------------

Store::Batch::Batch(Store& store)
    : store_(store), depth_(store.openBatches_), exceptions_(std::uncaught_exceptions()) {
  store_.openBatch(depth_);
  ++store_.openBatches_;
}

Store::Batch::~Batch() {
  --store_.openBatches_;
  // More exceptions in flight than at the start: this batch is being left by one.
  store_.closeBatch(depth_, std::uncaught_exceptions() <= exceptions_);
}

// --- MemoryStore -------------------------------------------------------------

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

void MemoryStore::setInt(std::string_view key, std::int32_t value) {
  remember(key);
  put(values_, key, value);
}

void MemoryStore::setFloat(std::string_view key, float value) {
  remember(key);
  put(values_, key, value);
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
  remember(key);
  put(values_, key, std::string(value));
}

void MemoryStore::remove(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  remember(key);
  values_.erase(it);
}

void MemoryStore::remember(std::string_view key) {
  if (marks_.empty()) return;
  const auto it = values_.find(key);
  undo_.push_back(
      {std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second)});
}

void MemoryStore::openBatch(int) { marks_.push_back(undo_.size()); }

void MemoryStore::closeBatch(int, bool keep) {
  const std::size_t mark = marks_.back();
  marks_.pop_back();
  if (!keep) {
    // Latest first, so that a key written twice ends with its oldest value.
    for (std::size_t i = undo_.size(); i-- > mark;) {
      Before& before = undo_[i];
      if (before.value)
        put(values_, before.key, std::move(*before.value));
      else
        values_.erase(before.key);
    }
  }
  // A kept inner batch's record stays, for the outer one to take back.
  if (!keep || marks_.empty()) undo_.resize(mark);
}

} // namespace engine
