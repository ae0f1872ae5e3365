/*
 * Turns a written choice of seeds into an explicit list, prints such a list back in short form,
 * and derives the number each run plays with. Reading either fills the seeds or sets the error
 * with the seeds left empty, so callers can test the error alone. The functions share no state and
 * can be called in any order.
 */
#include "levels/run_seeds.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace levels {
namespace {

std::optional<std::uint64_t> whole(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // With only digits left, this fails when the number does not fit in 64 bits.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// splitmix64's finaliser: every input bit moves about half the output's.
std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

} // namespace

SeedSetRead readSeedSet(std::string_view text) {
  SeedSetRead out;
  // A lone number is a count: "7" gives seeds 1 to 7, while seed 7 alone has to be written "7-7".
  const bool list = text.find_first_of(",-") != std::string_view::npos;
  if (!list) {
    const auto k = whole(text);
    if (!k || *k < 1 || *k > kMostSeeds) {
      out.error = "'" + std::string(text) + "' is not a count of seeds (1 to " +
                  std::to_string(kMostSeeds) + ") nor a list of seeds (such as 1-5,101)";
      return out;
    }
    out.seeds = firstSeeds(static_cast<int>(*k));
    return out;
  }
  std::set<std::uint64_t> seen;
  std::size_t start = 0;
  // The <= lets a trailing comma yield one last empty item, so "1," is refused.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto lo = whole(item.substr(0, dash));
    const auto hi = dash == std::string_view::npos ? lo : whole(item.substr(dash + 1));
    if (!lo || !hi || *hi < *lo) {
      out.error = "'" + std::string(item) + "' in '" + std::string(text) +
                  "' is not a seed or a range of seeds (such as 7 or 101-140)";
      out.seeds.clear();
      return out;
    }
    // The difference is one less than the range's size, hence >=: "1-100000" passes, "0-100000"
    // does not. Testing it alone first keeps the sum from overflowing.
    if (*hi - *lo >= kMostSeeds || out.seeds.size() + (*hi - *lo) >= kMostSeeds) {
      out.error =
          "'" + std::string(text) + "' names more than " + std::to_string(kMostSeeds) + " seeds";
      out.seeds.clear();
      return out;
    }
    // Leaves after adding the upper end, since s <= *hi would never turn false at the largest
    // 64-bit value.
    for (std::uint64_t s = *lo;; ++s) {
      if (!seen.insert(s).second) {
        out.error = "seed " + std::to_string(s) + " is named twice in '" + std::string(text) + "'";
        out.seeds.clear();
        return out;
      }
      out.seeds.push_back(s);
      if (s == *hi) break;
    }
    start = comma + 1;
  }
  return out;
}

SeedSet firstSeeds(int k) {
  SeedSet s;
  for (int i = 1; i <= k; ++i) s.push_back(static_cast<std::uint64_t>(i));
  return s;
}

std::string describeSeeds(const SeedSet& seeds) {
  std::string out;
  for (std::size_t i = 0; i < seeds.size();) {
    // Extends j over consecutive rising seeds: 1,2,3,7 becomes "1-3,7", while 3,2,1 stays as it
    // is.
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    out += (out.empty() ? "" : ",") + std::to_string(seeds[i]);
    if (j > i) out += "-" + std::to_string(seeds[j]);
    i = j + 1;
  }
  return out;
}

bool disjoint(const SeedSet& a, const SeedSet& b) {
  const std::set<std::uint64_t> in(a.begin(), a.end());
  return std::none_of(b.begin(), b.end(), [&](std::uint64_t s) { return in.count(s) > 0; });
}

std::uint64_t runSeed(int level, std::uint64_t seed) {
  // Both steps are reversible, so within one level different seeds never give the same result.
  return mixed(mixed(static_cast<std::uint64_t>(level)) ^ (seed * 0x9e3779b97f4a7c15ull));
}

} // namespace levels
