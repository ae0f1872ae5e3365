#pragma once
// The store commands, for support and testers: `store dump`, `store get
// KEY`, `store set KEY VALUE` and `store delete KEY`.
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "engine/store.h"

namespace app {

// A copy of the saved progress in `dataDir` (empty: the player's data
// folder). Null, with the reason on err, when it cannot be read (also when
// the folder does not exist).
std::unique_ptr<engine::Store> readPlayerStore(const std::string& dataDir, std::ostream& err);

// `store set` and `store delete` (opt.mode) on the progress in opt.dataDir,
// saved durably. Refused while a game runs on the folder: the game keeps
// the progress in memory and would write its own values over the change.
// Returns the exit code, with the reason on err.
int changePlayerStore(const Options& opt, std::ostream& err);

// Every key and value as one JSON object, keys in order.
void dumpStore(const engine::Store& store, std::ostream& out);
// The value alone; returns 1 (with a message on err) when the key is absent.
int printStoreValue(const engine::Store& store, std::string_view key, std::ostream& out,
                    std::ostream& err);

} // namespace app
