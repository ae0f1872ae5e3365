#pragma once
// A memory store that notes every write: its key, and whether it came
// inside a batch; and how many batches ended. Tests see through it which
// writes happen, and which are saved together.
#include <string>
#include <vector>

#include "engine/store.h"

namespace testing_support {

class WatchedStore final : public engine::Store {
public:
  struct Write {
    std::string key;
    bool inBatch;
  };

  std::int32_t getInt(std::string_view k, std::int32_t absent) const override {
    return inner_.getInt(k, absent);
  }
  float getFloat(std::string_view k) const override { return inner_.getFloat(k); }
  std::string getString(std::string_view k) const override { return inner_.getString(k); }
  bool hasKey(std::string_view k) const override { return inner_.hasKey(k); }
  void setInt(std::string_view k, std::int32_t v) override {
    note(k);
    inner_.setInt(k, v);
  }
  void setFloat(std::string_view k, float v) override {
    note(k);
    inner_.setFloat(k, v);
  }
  void setString(std::string_view k, std::string_view v) override {
    note(k);
    inner_.setString(k, v);
  }
  std::map<std::string, Value, std::less<>> all() const override { return inner_.all(); }

  // The keys written, inside batches or outside them.
  std::vector<std::string> keys(bool inBatch) const {
    std::vector<std::string> out;
    for (const Write& w : writes)
      if (w.inBatch == inBatch) out.push_back(w.key);
    return out;
  }

  std::vector<Write> writes;
  int batches = 0; // outermost batches ended

private:
  void note(std::string_view k) { writes.push_back({std::string(k), inBatch()}); }
  void closeBatch(int depth, bool) override { batches += depth == 0 ? 1 : 0; }
  engine::MemoryStore inner_;
};

} // namespace testing_support
