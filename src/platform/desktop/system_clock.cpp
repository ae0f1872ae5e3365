/*
 * Converts the system clock's time since its epoch to seconds, keeping the fraction.
 */
#include "platform/desktop/system_clock.h"

#include <chrono>

namespace platform {

double systemEpochSeconds() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

} // namespace platform
