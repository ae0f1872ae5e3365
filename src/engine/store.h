#pragma once
// Persistent key-value store the game keeps its progress in. Keys are
// case-sensitive; an absent key reads as the type's zero (or the caller's
// default for integers). Every write is durable when it returns, except
// inside a batch, whose writes are durable together when it ends.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Store {
public:
  using Value = std::variant<std::int32_t, float, std::string>;

  // The keys one event changes (a win, a purchase, a claim) are written
  // inside one batch, so that a crash keeps all of them or none:
  //
  //   const auto batch = store.batch();
  //   keys::Gold.set(store, gold - price);
  //   keys::Fireball.set(store, 1);
  //
  // - Reads inside the batch see its writes at once.
  // - Its writes reach the disk together, durably, when the batch ends;
  //   until then the file (and another program reading it) holds the
  //   values from before.
  // - A batch opened while another is open joins it: its writes are
  //   saved with the outer batch's, when the outermost one ends.
  // - A batch left by an exception takes its own writes back (reads see
  //   the values from before it); an outer batch goes on.
  // - Like every store call, batches belong to the main thread. Open one
  //   for the writes of one event, not across frames.
  class Batch {
  public:
    explicit Batch(Store& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    Store& store_;
    int depth_;
    int exceptions_;
  };
  [[nodiscard]] Batch batch() { return Batch(*this); }
  bool inBatch() const { return openBatches_ > 0; }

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

  // Writes that did not reach the disk. The game plays on with the values
  // in memory; the player is told each time saving begins to fail.
  struct SaveFailures {
    int streaks = 0;      // times saving began to fail (a saved write ends a streak)
    std::string_view why; // why the latest streak began, in a few words: "disk full"
  };
  // A store that keeps nothing on disk never fails.
  virtual SaveFailures saveFailures() const { return {}; }

protected:
  // The backend's side of a batch. `depth` counts the batches open around
  // this one (0: the outermost). `keep` is false when the batch was left by
  // an exception. A backend that does not override these saves each write
  // as it comes (a test double wrapping another store).
  virtual void openBatch(int depth) { (void)depth; }
  virtual void closeBatch(int depth, bool keep) {
    (void)depth;
    (void)keep;
  }

private:
  int openBatches_ = 0;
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
  // Takes a key out (support tools only: the game never deletes a key).
  void remove(std::string_view key);

  // Public so that a store caching its values here (the SQLite one) can
  // keep the cache's batches in step with its own.
  void openBatch(int depth) override;
  void closeBatch(int depth, bool keep) override;

private:
  // What a key held before a write made inside a batch (nothing: absent).
  struct Before {
    std::string key;
    std::optional<Value> value;
  };
  void remember(std::string_view key);

  std::map<std::string, Value, std::less<>> values_;
  std::vector<Before> undo_;
  std::vector<std::size_t> marks_; // undo_'s size when each open batch began
};

} // namespace engine
