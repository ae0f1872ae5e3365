/*
 * Turns floating-point log parts into text in a stack buffer, appending nothing when the
 * conversion fails.
 */
#include "engine/log.h"

#include <charconv>

#include "engine/number_text.h"

namespace engine {

void Log::append(std::string& s, double v) {
  // The longest shortest form takes 24 characters, as in -2.2250738585072014e-308.
  char buf[32];
  auto [end, ec] = writeShortest(buf, buf + sizeof buf, v);
  if (ec == std::errc{}) s.append(buf, end);
}

void Log::append(std::string& s, float v) {
  char buf[32];
  auto [end, ec] = writeShortest(buf, buf + sizeof buf, v);
  if (ec == std::errc{}) s.append(buf, end);
}

} // namespace engine
