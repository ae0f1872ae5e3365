#pragma once
// What check-levels warns about in a level file that loads: header numbers
// the loader reads as 0 or takes as they are, but that make the level
// unwinnable or its stars meaningless. The loading rule itself stays.
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One line per warning, each starting with `file` and the editor line:
// a return limit or star score that is not a positive number (text, a
// number past 32 bits, 0 or below), a missing header line, and star scores
// that do not rise from one star to three.
std::vector<std::string> headerWarnings(std::string_view text, const std::string& file);

} // namespace app
