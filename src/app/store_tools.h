#pragma once
// `store dump` and `store get KEY`: the saved progress, for support and testers.
#include <iosfwd>
#include <string_view>

#include "engine/store.h"

namespace app {

// Every key and value as one JSON object, keys in order.
void dumpStore(const engine::Store& store, std::ostream& out);
// The value alone; returns 1 (with a message on err) when the key is absent.
int printStoreValue(const engine::Store& store, std::string_view key, std::ostream& out,
                    std::ostream& err);

} // namespace app
