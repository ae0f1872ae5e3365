#include "platform/web/browser_tab_lock.h"

#include <emscripten.h>

#include <string>

// The lock's state lives with the page (Module.bbTabLock): the browser
// answers in a callback of its own. 0 asking, 1 held, 2 held elsewhere, 3
// no Web Locks.
// clang-format off
EM_JS(void, bb_tab_lock_request, (const char* name), {
  if (Module.bbTabLock) return;
  var lock = Module.bbTabLock = {state: 0};
  var locks = typeof navigator !== 'undefined' && navigator.locks;
  if (!locks || typeof locks.request !== 'function') {
    lock.state = 3;
    return;
  }
  var key = UTF8ToString(name);
  // Held until the page goes: the promise handed back never settles.
  var hold = function() { lock.state = 1; return new Promise(function() {}); };
  var noLocks = function(e) { lock.state = 3; lock.error = String(e); };
  locks.request(key, {ifAvailable: true}, function(got) {
    if (got) return hold();
    lock.state = 2;
    // In line for it: when the other tab closes, this one may start.
    locks.request(key, hold).catch(noLocks);
  }).catch(noLocks);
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
