// The behaviours' block lists: blocks reserved on a thread that then ends
// (the window's loading thread) go back to the heap with it. Under the
// leak checker (the asan preset) a block kept past its thread is a leak.
#include <gtest/gtest.h>

#include <thread>

#include "engine/behaviour.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(BehaviourBlocks, ReservedOnAThreadThatEndsGoBackToTheHeap) {
  std::thread([] {
    engine::detail::reserveBlocks(64, 200);
    engine::detail::reserveBlocks(520, 20);
    // One taken and given back on this thread, one left to the next owner.
    engine::detail::giveBlock(engine::detail::takeBlock(64), 64);
  }).join();
  void* elsewhere = nullptr;
  std::thread([&] { elsewhere = engine::detail::takeBlock(200); }).join();
  engine::detail::giveBlock(elsewhere, 200); // into this thread's list
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

} // namespace
