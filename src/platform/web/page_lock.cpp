// One game per browser: the page asks for the tab lock before main runs
// (module_glue.js waits for the answer), so a second tab never opens the
// progress store. The lock itself is browser_tab_lock's.
#include <emscripten.h>

#include <iostream>

#include "platform/web/browser_tab_lock.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE void bb_page_ask_lock() { platform::BrowserTabLock::request("brickbreaker"); }

// 0 asking, 1 held, 2 held elsewhere (said on the console), 3 no locks.
EMSCRIPTEN_KEEPALIVE int bb_page_lock_state() {
  using State = platform::BrowserTabLock::State;
  switch (platform::BrowserTabLock::state()) {
  case State::Asking: return 0;
  case State::Held: return 1;
  case State::HeldElsewhere: std::cerr << platform::BrowserTabLock::kRefusal << std::endl; return 2;
  case State::NoLocks: std::cerr << platform::BrowserTabLock::kNoLocks << std::endl; return 3;
  }
  return 0;
}
}
