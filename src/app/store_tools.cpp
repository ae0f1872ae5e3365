/*
 * Reads the saved progress through an in-memory copy and changes it through the SQLite store
 * itself. readPlayerStore fills a MemoryStore from the file, so dumpStore and printStoreValue need
 * only the general engine::Store. changePlayerStore opens the store in Alone mode and makes one
 * edit. Failures end as a message on err with a null pointer or exit code 1.
 */
#include "app/store_tools.h"

#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/desktop/data_dir.h"
#include "platform/store/sqlite_store.h"

namespace app {
namespace {

nlohmann::ordered_json toJson(const engine::Store::Value& v) {
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

} // namespace

void dumpStore(const engine::Store& store, std::ostream& out) {
  // Starting from an empty object makes an empty store print {} where a default JSON value would
  // print null.
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const auto& [key, value] : store.all()) all[key] = toJson(value);
  out << all.dump(2) << '\n';
}

int printStoreValue(const engine::Store& store, std::string_view key, std::ostream& out,
                    std::ostream& err) {
  const auto all = store.all();
  const auto it = all.find(key);
  if (it == all.end()) {
    err << "'" << key << "' is not in the saved progress (absent keys read as 0 or empty)\n";
    return 1;
  }
  const auto& v = it->second;
  // Text goes out raw, without the quotes and escapes that dump() would add.
  if (const auto* s = std::get_if<std::string>(&v))
    out << *s << '\n';
  else
    out << toJson(v).dump() << '\n';
  return 0;
}

std::unique_ptr<engine::Store> readPlayerStore(const std::string& dataDir, std::ostream& err) {
  // Support tools read without creating, repairing or moving anything.
  const auto folder = platform::dataDirOr(dataDir);
  const auto file = platform::storeFile(folder);
  std::error_code error;
  // The error_code overload reports instead of throwing. A failure other than a missing folder,
  // such as denied permission, falls through to the is_directory check, which prints its reason.
  const auto status = std::filesystem::status(folder, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    err << "brickbreaker: no data folder " << folder.string()
        << " (nothing was ever saved there)\n";
    return nullptr;
  }
  if (!std::filesystem::is_directory(status)) {
    err << "brickbreaker: " << folder.string() << " is not a folder"
        << (error ? " (" + error.message() + ")" : std::string()) << "\n";
    return nullptr;
  }
  try {
    auto copy = std::make_unique<engine::MemoryStore>();
    platform::putAll(*copy, platform::SqliteStore::readAll(file));
    return copy;
  } catch (const platform::StoreError& e) {
    err << "brickbreaker: cannot read the saved progress in " << file.string() << ": " << e.what()
        << '\n';
    return nullptr;
  }
}

int changePlayerStore(const Options& opt, std::ostream& err) {
  const auto file = platform::storeFile(platform::dataDirOr(opt.dataDir));
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    err << "brickbreaker: cannot create the data folder " << file.parent_path().string() << " ("
        << error.message() << ")\n";
    return 1;
  }
  engine::Log log;
  std::string failure;
  // Keeps just the latest log line, as the reason to print when saved() is false. log and failure
  // are declared before the store and so outlive it.
  log.setSink([&failure](std::string_view line) { failure = line; });
  try {
    platform::SqliteStore store(file, log, platform::FolderLock::Mode::Alone);
    if (opt.mode == Mode::StoreDelete) {
      if (!store.hasKey(opt.storeKey)) {
        err << "'" << opt.storeKey << "' is not in the saved progress; nothing was deleted\n";
        return 1;
      }
      store.remove(opt.storeKey);
    } else if (opt.storeText) {
      // With storeText, a value of 12 is stored as the text "12"; without it, as the integer 12.
      store.setString(opt.storeKey, opt.storeValue);
    } else {
      store.setInt(opt.storeKey, std::stoi(opt.storeValue)); // checked by the command line
    }
    // An edit that did not throw may still be unsaved, so success depends on saved().
    if (store.saved()) return 0;
    err << "brickbreaker: the change was not saved: " << failure << '\n';
  } catch (const platform::StoreError& e) {
    err << "brickbreaker: cannot change the saved progress in " << file.string() << ": "
        << e.what();
    if (e.fault() == platform::StoreFault::InUse)
      err << "; close the game first, or it writes its own progress over the change";
    if (e.fault() == platform::StoreFault::Damaged)
      err << "; the game moves it aside when it next starts";
    err << '\n';
  }
  return 1;
}

} // namespace app
