// What the progress store costs the disk in a headless game: the syncs
// (fsync/fdatasync) and commits per level the autoplay bot plays, on a real
// SQLite file. SQLite's file layer is wrapped to count them.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "platform/run/headless_run.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// --- A file layer that counts syncs and deleted journals ----------------------

struct Counts {
  long syncs = 0;   // fdatasync calls: files and the folder of a new journal
  long commits = 0; // a rollback journal is deleted once per committed write
};
// Shared by all files opened through the layer, so the figures cover the database and its journal
// together.
Counts counts;
sqlite3_vfs* real = nullptr;

// SQLite allocates the memory and passes it around as a sqlite3_file*, so base must stay the first
// member for the casts between the two types to hold.
struct CountingFile {
  sqlite3_file base;
  sqlite3_file* inner; // placed right after this struct
};

sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->inner; }

// Counts the call before forwarding it, so a sync that fails is counted as well. The other file
// methods forward without counting.
int fileSync(sqlite3_file* f, int flags) {
  ++counts.syncs;
  return inner(f)->pMethods->xSync(inner(f), flags);
}

// Only the inner file is closed. The memory of both belongs to SQLite, so nothing is freed here.
int fileClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int fileRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
  return inner(f)->pMethods->xRead(inner(f), p, n, at);
}
int fileWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  return inner(f)->pMethods->xWrite(inner(f), p, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return inner(f)->pMethods->xTruncate(inner(f), size);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return inner(f)->pMethods->xFileSize(inner(f), size);
}
int fileLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int fileReserved(sqlite3_file* f, int* out) {
  return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
// SQLite decides from these flags which syncs and journal steps it can leave out, so passing on
// the real answer keeps the counts the same as without the wrapper.
int fileCharacteristics(sqlite3_file* f) {
  return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

// Version 1: no shared memory (the store uses a rollback journal) and no
// memory-mapped reads, so SQLite never asks for them.
const sqlite3_io_methods kCountingMethods = {1,
                                             fileClose,
                                             fileRead,
                                             fileWrite,
                                             fileTruncate,
                                             fileSync,
                                             fileSize,
                                             fileLock,
                                             fileUnlock,
                                             fileReserved,
                                             fileControl,
                                             fileSectorSize,
                                             fileCharacteristics,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr};

// Opens the real file inside the block SQLite allocated for the wrapper, then puts the counting
// methods in front of it.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<CountingFile*>(f);
  // file + 1 is the first byte past the wrapper, where installCountingFiles has reserved room for
  // the real layer's own file structure.
  file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
  const int code = real->xOpen(real, name, file->inner, flags, outFlags);
  // The Unix layer syncs the folder too at a new journal's first sync.
  if (code == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_JOURNAL)) ++counts.syncs;
  // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the inner
  // file's null or non-null state closes it exactly when the real layer expects that.
  file->base.pMethods = file->inner->pMethods ? &kCountingMethods : nullptr;
  return code;
}

// The journal is recognised by its name, and other deletions are forwarded uncounted. The count
// goes up before the deletion is tried, whatever its result.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (std::strstr(name, "-journal") != nullptr) ++counts.commits;
  return real->xDelete(real, name, syncDir);
}

// SQLite keeps a pointer to this structure once it is registered, so it has to live as long as the
// process.
sqlite3_vfs counting{};

// Safe to call again: once real is set, later calls return at once. Otherwise a second call would
// find the counting layer as the default and make it forward to itself.
void installCountingFiles() {
  if (real) return;
  real = sqlite3_vfs_find(nullptr);
  // Copying the real layer keeps its path, time and randomness functions, so only opening and
  // deleting need replacing.
  counting = *real;
  counting.zName = "counting";
  // SQLite allocates this many bytes per open file: the wrapper first, then the real layer's
  // structure behind it.
  counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + real->szOsFile;
  counting.xOpen = vfsOpen;
  counting.xDelete = vfsDelete;
  // The 1 makes this the default layer, which connections opened without naming one then use.
  sqlite3_vfs_register(&counting, 1);
}

// --- The game ------------------------------------------------------------------

class ScratchFolder {
public:
  ScratchFolder()
      : dir_(fs::temp_directory_path() / ("bb-sync-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& path() const { return dir_; }

private:
  fs::path dir_;
};

// The first ten levels, as `--headless --autoplay --levels 10` plays them.
void BM_StoreSyncsPerHeadlessLevel(benchmark::State& state) {
  // Must run before a store is opened, because a connection keeps the file layer it was opened
  // with.
  installCountingFiles();
  const auto root = engine::FolderResources::defaultRoot();
  std::ostringstream warnings;
  const app::GameSceneSettings settings =
      app::loadGameSceneSettings(root / "scenes" / "game.toml", warnings);
  constexpr int kLevels = 10;
  long syncs = 0, commits = 0, levels = 0;
  for (auto _ : state) {
    // Declared before rt so that it is destroyed after it: the runtime owning the store goes
    // first, then the folder. Each pass starts with a fresh database.
    ScratchFolder folder;
    auto rt = std::make_unique<engine::Runtime>();
    rt->setStore(std::make_unique<platform::SqliteStore>(folder.path() / "progress.db"));
    rt->setResources(std::make_unique<engine::FolderResources>(root));
    rt->addScene("Game", [&](engine::Runtime& r) { app::buildGameScene(r, settings); });
    // Cleared once the store is open, so the cost of opening it is left out, while the write of
    // the starting level below is counted.
    counts = {};
    keys::CurrentLevel.set(rt->store(), 1);
    rt->loadSceneNow("Game");
    app::AutoplayOptions options;
    // The driver ends the run after printing the result of the tenth level.
    options.levels = kLevels;
    std::ostringstream lines, errors;
    app::AutoplayDriver driver(*rt, options, lines, errors);
    platform::HeadlessRun run;
    run.driver = &driver;
    platform::runHeadless(*rt, run);
    // Added up while the runtime is still alive, so whatever closing the store costs is left out.
    syncs += counts.syncs;
    commits += counts.commits;
    levels += kLevels;
  }
  // Two passes of ten levels make the divisor 20, so 50 syncs in all would be reported as 2.5.
  state.counters["syncs_per_level"] = static_cast<double>(syncs) / static_cast<double>(levels);
  state.counters["commits_per_level"] = static_cast<double>(commits) / static_cast<double>(levels);
}
BENCHMARK(BM_StoreSyncsPerHeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
