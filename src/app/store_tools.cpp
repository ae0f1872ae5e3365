#include "app/store_tools.h"

#include <ostream>

#include <nlohmann/json.hpp>

namespace app {
namespace {

nlohmann::ordered_json toJson(const engine::Store::Value& v) {
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

} // namespace

void dumpStore(const engine::Store& store, std::ostream& out) {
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
  if (const auto* s = std::get_if<std::string>(&v))
    out << *s << '\n';
  else
    out << toJson(v).dump() << '\n';
  return 0;
}

} // namespace app
