#include "platform/web/browser_tab_lock.h"

#include <emscripten.h>

#include <string>

// The lock's state lives with the page (Module.bbTabLock): the browser
// answers in a callback of its own. 0 asking, 1 held, 2 held elsewhere, 3
// no Web Locks.
// clang-format off
EM_JS(void, bb_tab_lock_request, (const char* name), {
  var lock = Module.bbTabLock;
  // Asked once per page; again only after another tab had it.
  if (lock && lock.state !== 2) return;
  lock = Module.bbTabLock = {state: 0};
  var locks = typeof navigator !== 'undefined' && navigator.locks;
  if (!locks || typeof locks.request !== 'function') {
    lock.state = 3;
    return;
  }
  // Taken only if free, never waited for: a tab waiting in line would
  // take the game from the playing tab whenever that one reloads.
  locks.request(UTF8ToString(name), {ifAvailable: true}, function(got) {
    if (!got) {
      lock.state = 2;
      return;
    }
    lock.state = 1;
    return new Promise(function() {}); // held until the page goes
  }).catch(function(e) { lock.state = 3; lock.error = String(e); });
});

EM_JS(int, bb_tab_lock_state, (), {
  return Module.bbTabLock ? Module.bbTabLock.state : 0;
});
// clang-format on

namespace platform {

void BrowserTabLock::request(std::string_view name) {
  const std::string key(name);
  bb_tab_lock_request(key.c_str());
}

BrowserTabLock::State BrowserTabLock::state() {
  switch (bb_tab_lock_state()) {
  case 1: return State::Held;
  case 2: return State::HeldElsewhere;
  case 3: return State::NoLocks;
  default: return State::Asking;
  }
}

} // namespace platform
