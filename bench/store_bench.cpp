// Cost of the progress store on a real file: a durable write, and the
// cached read the map makes every frame.
#include "platform/store/sqlite_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScratchStore {
public:
  ScratchStore()
      : dir_(fs::temp_directory_path() / ("bb-bench-" + std::to_string(std::random_device{}()))) {
    // SQLite creates a missing database file but not its folder, so the folder comes first.
    fs::create_directories(dir_);
    store_.emplace(dir_ / "progress.db");
  }
  ~ScratchStore() {
    // The database is closed before its folder is removed; the member order alone would come too
    // late, after this body.
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  platform::SqliteStore& store() { return *store_; }

private:
  fs::path dir_;
  std::optional<platform::SqliteStore> store_;
};

void BM_SqliteWriteThenRead(benchmark::State& state) {
  ScratchStore scratch;
  std::int32_t gold = 0;
  for (auto _ : state) {
    // The value rises on every pass, so no write repeats the number already stored.
    scratch.store().setInt("Gold", ++gold);
    benchmark::DoNotOptimize(scratch.store().getInt("Gold"));
  }
}
BENCHMARK(BM_SqliteWriteThenRead)->Unit(benchmark::kMicrosecond);

void BM_SqliteRead(benchmark::State& state) {
  ScratchStore scratch;
  // Keys "1" to "400" are filled in before timing starts, so the read looks up one existing key
  // among many.
  for (int level = 1; level <= 400; ++level) scratch.store().setInt(std::to_string(level), 2);
  for (auto _ : state) benchmark::DoNotOptimize(scratch.store().getInt("200"));
}
BENCHMARK(BM_SqliteRead);

} // namespace
