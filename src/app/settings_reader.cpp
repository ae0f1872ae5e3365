/*
 * Reads typed settings out of a parsed TOML table over defaults the caller has already put in the
 * output variables. Each reader notes its key in known_, leaves the default silently when the key
 * is missing, and warns and keeps the default when the value does not fit. reportUnknown()
 * compares the table with known_, so it has to come after all the reads. parseSettingsFile()
 * delivers both the table and the file's text; the text lets warnings quote a value as it was
 * typed.
 */
#include "app/settings_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/desktop/plain_file.h"

namespace app {

SettingsReader::SettingsReader(const toml::table& table, std::string file, std::string_view text,
                               std::ostream& warnings)
    : table_(table), file_(std::move(file)), warnings_(warnings) {
  // Lines are kept in file order, so line n of the parser is lines_[n - 1]. The last line needs no
  // line break, and an empty text gives one empty line.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines_.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
}

void SettingsReader::number(std::string_view key, float& out, float lo, float hi) {
  // Goes through the double overload, which leaves v alone on a missing or rejected value, so the
  // default comes back unchanged.
  double v = out;
  number(key, v, lo, hi);
  out = static_cast<float>(v);
}

void SettingsReader::number(std::string_view key, double& out, double lo, double hi) {
  known_.emplace_back(key);
  const toml::node* node = table_.at_path(key).node();
  if (!node) return;
  const std::optional<double> v = node->value<double>();
  // TOML can write nan and inf. A nan would pass both range comparisons, as each is false for it,
  // so it needs the test of its own.
  if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
    reject(key, *node, "a number from " + shortest(lo) + " to " + shortest(hi), shortest(out));
    return;
  }
  out = *v;
}

void SettingsReader::integer(std::string_view key, int& out, int lo, int hi) {
  known_.emplace_back(key);
  const toml::node* node = table_.at_path(key).node();
  if (!node) return;
  // Takes TOML integers only, so 3.0 is rejected. The range is checked on the 64-bit value, before
  // the cast could cut it.
  const toml::value<std::int64_t>* v = node->as_integer();
  if (!v || v->get() < lo || v->get() > hi) {
    reject(key, *node, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
           std::to_string(out));
    return;
  }
  out = static_cast<int>(v->get());
}

void SettingsReader::integers(std::string_view key, std::vector<int>& out, int lo, int hi) {
  known_.emplace_back(key);
  const toml::node* node = table_.at_path(key).node();
  if (!node) return;
  const toml::array* a = node->as_array();
  // Collected apart from `out`, so one bad entry rejects the whole list and leaves the default
  // intact. With a range of 1 to 10, [1, 2, 99] changes nothing; an empty list is accepted.
  std::vector<int> read;
  bool fits = a != nullptr;
  for (std::size_t i = 0; fits && i < a->size(); ++i) {
    const toml::value<std::int64_t>* v = (*a)[i].as_integer();
    fits = v && v->get() >= lo && v->get() <= hi;
    if (fits) read.push_back(static_cast<int>(v->get()));
  }
  if (!fits) {
    reject(key, *node,
           "a list of whole numbers from " + std::to_string(lo) + " to " + std::to_string(hi),
           "[" + std::to_string(out.size()) + " numbers]");
    return;
  }
  out = std::move(read);
}

void SettingsReader::pair(std::string_view key, engine::Vec2& out, float hi) {
  known_.emplace_back(key);
  const toml::node* node = table_.at_path(key).node();
  if (!node) return;
  const toml::array* a = node->as_array();
  std::optional<double> x, y;
  if (a && a->size() == 2) {
    x = (*a)[0].value<double>();
    y = (*a)[1].value<double>();
  }
  // Zero is excluded but `hi` is allowed. An array of another length leaves x and y empty and
  // fails here as well.
  auto fits = [hi](const std::optional<double>& v) { return v && *v > 0 && *v <= hi; };
  if (!fits(x) || !fits(y)) {
    reject(key, *node, "two numbers above 0 and up to " + shortest(hi),
           "[" + shortest(out.x) + ", " + shortest(out.y) + "]");
    return;
  }
  out = {static_cast<float>(*x), static_cast<float>(*y)};
}

// `accept` decides whether the text is taken, while `wanted` only describes the rule in the
// warning, so the two have to agree.
void SettingsReader::text(std::string_view key, std::string& out, std::string_view wanted,
                          const std::function<bool(std::string_view)>& accept) {
  known_.emplace_back(key);
  const toml::node* node = table_.at_path(key).node();
  if (!node) return;
  const std::optional<std::string> v = node->value<std::string>();
  if (!v || !accept(*v)) {
    reject(key, *node, std::string(wanted), "\"" + out + "\"");
    return;
  }
  out = *v;
}

void SettingsReader::flag(std::string_view key, bool& out) {
  known_.emplace_back(key);
  const toml::node* node = table_.at_path(key).node();
  if (!node) return;
  // Only a TOML boolean counts: 1 or "true" in quotes is rejected.
  const toml::value<bool>* v = node->as_boolean();
  if (!v) {
    reject(key, *node, "true or false", out ? "true" : "false");
    return;
  }
  out = v->get();
}

// Settings are looked for one section deep, as "section.key". Anything at the top level that is
// not a table is reported without a look at known_.
void SettingsReader::reportUnknown() const {
  for (const auto& [section, node] : table_) {
    const toml::table* inner = node.as_table();
    if (!inner) {
      unknown(std::string(section.str()));
      continue;
    }
    for (const auto& [key, value] : *inner) {
      (void)value;
      std::string path = std::string(section.str()) + "." + std::string(key.str());
      if (std::find(known_.begin(), known_.end(), path) == known_.end()) unknown(path);
    }
  }
}

std::string SettingsReader::shortest(double v) {
  std::ostringstream s;
  // The stream's default of six significant digits hides the noise of a float widened to double:
  // 0.1f prints as 0.1, not 0.100000001490116.
  s << v;
  return s.str();
}

namespace {

// Where the character in (1-based) `column` starts: the parser counts
// columns in characters, and a UTF-8 character can take up to four bytes.
std::optional<std::size_t> byteOfColumn(std::string_view line, std::size_t column) {
  // Continuation bytes are not counted. In "é = 1" the é takes bytes 0 and 1, so column 2 starts
  // at byte 2 and column 3, the equals sign, at byte 3.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue; // inside a character
    if (++characters == column) return i;
  }
  // Needed for a value that closes its line, as the end column lies one past it: in "a = 5",
  // column 6 gives byte 5.
  if (characters + 1 == column) return line.size(); // just past the last one
  return std::nullopt;
}

} // namespace

std::string SettingsReader::written(const toml::node& node) const {
  const toml::source_region& r = node.source();
  // Only a value that lies on one line can be cut out of the text. Others, such as a list over
  // several lines, or positions that do not fit the text, fall back to printing the parsed value.
  if (r.begin.line == r.end.line && r.begin.line >= 1 && r.begin.line <= lines_.size() &&
      r.begin.column >= 1 && r.end.column > r.begin.column) {
    const std::string_view line = lines_[r.begin.line - 1];
    const auto from = byteOfColumn(line, r.begin.column);
    const auto to = byteOfColumn(line, r.end.column);
    if (from && to) return std::string(line.substr(*from, *to - *from));
  }
  std::ostringstream shown;
  node.visit([&](const auto& n) { shown << n; });
  return shown.str();
}

void SettingsReader::reject(std::string_view key, const toml::node& node, const std::string& wanted,
                            const std::string& fallback) {
  warnings_ << file_ << ": " << key << " = " << written(node) << " is not " << wanted
            << "; using the default " << fallback << '\n';
}

void SettingsReader::unknown(const std::string& key) const {
  warnings_ << file_ << ": unknown setting " << key << " is ignored\n";
}

// Returns nothing when there is no usable table. A missing file is no cause for a warning; the
// other cases write one that ends in `fallback`. `text` is filled once the file has been read,
// even if parsing then fails.
std::optional<toml::table> parseSettingsFile(const std::filesystem::path& path, std::string& text,
                                             std::string_view fallback, std::ostream& warnings) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  const std::string file = path.string();
  if (const auto what = platform::notARegularFile(path)) {
    warnings << file << ": it is " << *what << ", not a file; " << fallback << '\n';
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A failed open shows up in `in`. An empty file only marks `bytes` as failed, so it passes and
  // is parsed as an empty text.
  if (!in) {
    warnings << file << ": cannot be read; " << fallback << '\n';
    return std::nullopt;
  }
  text = bytes.str();
  try {
    return toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    warnings << file << ":" << e.source().begin.line << ": " << e.description() << "; " << fallback
             << '\n';
    return std::nullopt;
  }
}

} // namespace app
