#pragma once
// Waits for something another process does (a child writing a file),
// checking every few milliseconds and giving up after a generous bound.
#include <chrono>
#include <thread>

namespace testing_support {

template <class Condition> bool eventually(Condition condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

} // namespace testing_support
